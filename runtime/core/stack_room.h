// Room on the calling thread's stack for a callback into Python. A stream
// callback can nest without end (a readinto that loads another workbook
// from a stream), and each level costs native stack that the interpreter's
// recursion limit does not see: a thread with a small stack would overflow
// long before the limit is reached.
#pragma once

// True when the thread's stack keeps enough room for one more nested call;
// false with a RecursionError set. True when the bounds are unknown.
bool fn_stack_room_left();
