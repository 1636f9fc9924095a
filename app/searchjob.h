// The main thread's work for one accepted "go".
#pragma once

// Reads the test hook that makes a search job fail on purpose (see searchjob.cpp).
void ReadFailureHook();
// Searches GamePos and writes exactly one "bestmove", then returns the engine to idle and
// carries out the commands that waited for the search.
void SearchJob();
