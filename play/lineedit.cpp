/*
 * Runs readline through its callback interface. OpenLine installs the handler, each FeedLine
 * passes one character on, and LineTyped, which readline calls from inside that FeedLine, leaves
 * the finished line in variables that FeedLine then hands out. Open is true while the handler is
 * installed, and the other functions check it before they touch the line.
 */
#include "play/lineedit.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Open = false;
bool Done = false;
bool Ended = false;
std::string Finished;

void LineTyped(char* text) {
  // Removed at once, or readline would show the prompt again for another line.
  rl_callback_handler_remove();
  Open = false;
  Done = true;
  // A null text means the end of input.
  Ended = text == nullptr;
  Finished = text == nullptr ? "" : text;
  std::free(text);
  RememberLine(Finished);
}

}  // namespace

void StartLineEditor() {
  rl_readline_name = "kpx-play";
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_instream = stdin;
  rl_outstream = stdout;
}

void OpenLine(const std::string& prompt, const std::string& typed) {
  rl_reset_screen_size();
  rl_callback_handler_install(prompt.c_str(), LineTyped);
  Open = true;
  Done = false;
  if (typed.empty()) return;
  rl_insert_text(typed.c_str());
  rl_redisplay();
}

bool LineOpen() { return Open; }

bool FeedLine(std::string& line, bool& ended) {
  rl_callback_read_char();
  if (!Done) return false;
  Done = false;
  line.swap(Finished);
  ended = Ended;
  return true;
}

std::string LineSoFar() { return Open && rl_line_buffer != nullptr ? rl_line_buffer : ""; }

void CloseLine() {
  if (!Open) return;
  rl_free_line_state();
  rl_callback_handler_remove();
  Open = false;
}

void RedrawLine() {
  if (!Open) return;
  rl_on_new_line();
  rl_redisplay();
}

void RememberLine(const std::string& line) {
  if (line.find_first_not_of(' ') != std::string::npos) add_history(line.c_str());
}
