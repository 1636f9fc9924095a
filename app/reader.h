// The reader thread: every command line goes through it.
#pragma once

// Reads lines from standard input and hands each to HandleCommand under CommandLock until
// "quit"; the end of input counts as "quit". A failing command is reported and skipped.
void ReaderThread();
