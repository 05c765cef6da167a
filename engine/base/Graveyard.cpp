/*
 * Collects destroyed objects per thread and frees them in batches once no hold remains.
 */
#include "engine/base/Graveyard.h"

#include <vector>

namespace sb {

namespace {
std::vector<std::unique_ptr<Object>>& Buried() {
    thread_local std::vector<std::unique_ptr<Object>> buried;
    return buried;
}
} // namespace

void Graveyard::FreeAll() {
    // Destructors may bury more; keep holding until the list stays empty.
    ++holds_;
    auto& buried = Buried();
    while (!buried.empty()) {
        // The batch is swapped out because destructors may add to `buried` while it is being
        // cleared; the raised hold count stops them from starting a nested FreeAll.
        std::vector<std::unique_ptr<Object>> batch;
        batch.swap(buried);
        batch.clear();
    }
    buried_ = false;
    --holds_;
}

void Graveyard::Bury(std::unique_ptr<Object> object) {
    if (!object)
        return;
    Buried().push_back(std::move(object));
    buried_ = true;
    if (holds_ == 0)
        FreeAll();
}

std::size_t Graveyard::Count() {
    return Buried().size();
}

} // namespace sb
