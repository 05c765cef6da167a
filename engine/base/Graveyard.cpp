#include "engine/base/Graveyard.h"

#include <vector>

namespace sb {

namespace {
// The count is a plain value so that taking a hold (every frame, every raise) stays a few
// instructions; only burying touches the list.
thread_local int holds = 0;

std::vector<std::unique_ptr<Object>>& Buried() {
    thread_local std::vector<std::unique_ptr<Object>> buried;
    return buried;
}

void FreeAll() {
    // Destructors may bury more; keep holding until the list stays empty.
    ++holds;
    auto& buried = Buried();
    while (!buried.empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        batch.swap(buried);
        batch.clear();
    }
    --holds;
}

thread_local bool anyBuried = false;
} // namespace

Graveyard::Hold::Hold() {
    ++holds;
}

Graveyard::Hold::~Hold() {
    if (--holds == 0 && anyBuried) {
        FreeAll();
        anyBuried = false;
    }
}

void Graveyard::Bury(std::unique_ptr<Object> object) {
    if (!object)
        return;
    Buried().push_back(std::move(object));
    anyBuried = true;
    if (holds == 0) {
        FreeAll();
        anyBuried = false;
    }
}

bool Graveyard::Held() {
    return holds > 0;
}

std::size_t Graveyard::Count() {
    return Buried().size();
}

} // namespace sb
