#pragma once

#include "engine/base/Object.h"

namespace sb {

// A read-only record loaded from content (definitions, materials, clips...). Its name is the
// file stem of the content path it came from.
class Asset : public Object {
    SB_OBJECT(Asset, Object)
public:
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // After every field is loaded; a place to derive caches. Return false with a reason to fail the load.
    virtual bool OnLoaded(std::string& /*error*/) { return true; }

private:
    std::string path_;
};

} // namespace sb
