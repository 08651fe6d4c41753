#pragma once
// A small number for each live thread: the lowest one no other live thread
// holds, taken at the thread's first call and given back when the thread
// ends. Pools make a thread per work item, so thread ids never repeat;
// these numbers do, and per-thread slots indexed by them stay few.
namespace TD::util {

unsigned this_thread_number();

} // namespace TD::util
