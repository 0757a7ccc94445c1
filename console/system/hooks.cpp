/*
 * Keeps one process-wide set of hooks; setting replaces it whole, nulls included.
 */
#include "console/system/hooks.h"

namespace {

process_hooks set;

} // namespace

void set_process_hooks(const process_hooks &h) { set = h; }

const process_hooks &hooks() { return set; }
