/*
 * Keeps a plain pointer to the installed sink, which this code never deletes.
 */
#include "src/meta/AnalyticsSink.h"

namespace sb {

namespace {
AnalyticsSink* current = nullptr;
}

AnalyticsSink* AnalyticsSink::Current() {
    return current;
}

void AnalyticsSink::SetCurrent(AnalyticsSink* sink) {
    current = sink;
}

} // namespace sb
