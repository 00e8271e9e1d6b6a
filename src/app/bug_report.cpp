/*
 * Turns plain values into the text of a bug report, with no window or stored state of its own.
 * BugReportFacts lays out what the program knows, one item per line, and BugReportText puts the
 * user's words in front of it. The two are separate so that the facts can be made once and joined
 * later to whatever the user has typed by then.
 */
#include "app/bug_report.h"

#include <cstdio>

namespace kestrel {
namespace {

std::string Flag(bool on) {
  return on ? "1" : "0";
}

// Pads to at least eight hex digits, so 0x1a gives "0x0000001a"; a 64-bit id needs 18 characters
// and the terminator, which fits in the buffer.
std::string WindowText(WindowId window) {
  if (window == kNoWindow) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(window));
  return text;
}

void Line(std::string& out, std::string_view name, const std::string& value) {
  out += "  ";
  out += name;
  out += " = ";
  out += value;
  out += '\n';
}

}  // namespace

// The settings are listed by hand: a new field of Settings appears in the report only once it has
// its own Line call.
std::string BugReportFacts(std::string_view source, WindowId gameWindow,
                           const BugReportDetails& details) {
  const Settings& s = details.settings;
  std::string out;
  out += "Program: " + details.version + '\n';
  out += "Asked from: " + std::string(source) + '\n';
  out += "Game window: " + WindowText(gameWindow) + '\n';
  out += "\nSettings:\n";
  Line(out, "playSpeed", std::to_string(s.playSpeed));
  Line(out, "alwaysHint", Flag(s.alwaysHint));
  Line(out, "minimizeToTray", Flag(s.minimizeToTray));
  Line(out, "alwaysOnTop", Flag(s.alwaysOnTop));
  Line(out, "alwaysPlayAgain", Flag(s.alwaysPlayAgain));
  Line(out, "playTime", std::to_string(s.playTime));
  Line(out, "playSoundOnStart", Flag(s.playSoundOnStart));
  Line(out, "soundFile", s.soundFile);
  Line(out, "refillBucket", Flag(s.refillBucket));
  Line(out, "lowerStakes", Flag(s.lowerStakes));
  Line(out, "useAll", Flag(s.useAll));
  Line(out, "creatureChoice", std::to_string(s.creatureChoice));
  Line(out, "betChoice", std::to_string(s.betChoice));
  out += "\nLast status lines:\n";
  if (details.statusLines.empty()) out += "  (none)\n";
  for (const std::string& line : details.statusLines) out += "  " + line + '\n';
  return out;
}

std::string BugReportText(std::string_view whatHappened, std::string_view facts) {
  std::string out = "What happened:\n";
  out += whatHappened.empty() ? std::string_view("(not described)") : whatHappened;
  // The heading keeps out from being empty, so back() is valid. Text already ending in a newline
  // gets no second one here, so a single blank line follows it.
  if (out.back() != '\n') out += '\n';
  out += '\n';
  out += facts;
  return out;
}

}  // namespace kestrel
