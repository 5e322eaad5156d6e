#ifndef LATEX_VALUEBUFFERS_H
#define LATEX_VALUEBUFFERS_H

#include "latex/PrintedUnits.h"
#include "latex/WordBreaks.h"

// The memory that writing values reuses from one value to the next: the
// printed units and the breaks chosen over them. Whoever writes a run of
// values owns one and hands it down. It is never kept in thread storage:
// the C library allocates to register a thread object's destructor, and
// aborts where that allocation fails.
struct ValueBuffers {
    PrintedUnits units;
    WordBreaks breaks;
};

#endif
