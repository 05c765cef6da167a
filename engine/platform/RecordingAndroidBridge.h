#pragma once

#include "engine/platform/DeviceBridge.h"

#include <map>
#include <string>
#include <vector>

namespace sb {

// The Android runtime for headless runs and tests: every request is recorded, and answers come from
// what the test set up (static ints, call results, classes that are missing). Calls whose signature
// returns an object get a fresh object named after the method.
class RecordingAndroidBridge final : public AndroidBridge {
public:
    struct Entry {
        std::string kind;   // "class", "release", "static int", "static call", "call"
        std::string target; // name of the object or class acted on
        std::string name;   // class, field or method
        std::string signature;
        std::vector<JavaValue> args;
    };

    RecordingAndroidBridge();

    JavaObject CurrentActivity() override;
    JavaObject FindClass(const std::string& name) override;
    void Release(JavaObject object) override;
    std::optional<std::int32_t> GetStaticInt(JavaObject cls, const std::string& field) override;
    JavaValue CallStatic(JavaObject cls, const std::string& method, const std::string& signature,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaObject target, const std::string& method, const std::string& signature,
                   const std::vector<JavaValue>& args) override;

    // --- set up by tests
    void SetStaticInt(const std::string& cls, const std::string& field, std::int32_t value);
    void SetMissingClass(const std::string& cls);
    // What calls of a method (on any object) answer.
    void SetResult(const std::string& method, JavaValue value);
    void SetNoActivity() { activity_ = {}; }

    // --- read by tests
    const std::vector<Entry>& Entries() const { return entries_; }
    // Only the entries of one kind.
    std::vector<Entry> EntriesOf(const std::string& kind) const;
    void Clear() { entries_.clear(); }
    std::string NameOf(JavaObject object) const;

private:
    JavaObject Make(const std::string& name);

    std::vector<Entry> entries_;
    std::map<std::int64_t, std::string> names_;
    std::map<std::string, JavaObject> classes_;
    std::map<std::pair<std::string, std::string>, std::int32_t> staticInts_;
    std::map<std::string, bool> missing_;
    std::map<std::string, JavaValue> results_;
    JavaObject activity_;
    std::int64_t next_ = 1;
};

} // namespace sb
