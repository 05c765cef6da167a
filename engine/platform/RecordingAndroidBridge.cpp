/*
 * Answers Android calls from tables and keeps a log of them. Each lookup, call and release is
 * logged before its answer is chosen, so a failed one shows up too; fetching the activity is not
 * logged. Objects are bare handles tied to a name, and the log stores that name instead of the
 * handle.
 */
#include "engine/platform/RecordingAndroidBridge.h"

namespace sb {

RecordingAndroidBridge::RecordingAndroidBridge() {
    activity_ = Make("activity");
}

JavaObject RecordingAndroidBridge::Make(const std::string& name) {
    // Handles count up from 1 and are not reused: the activity made in the constructor gets 1, the
    // next object 2. Two objects of the same name therefore stay distinct.
    const JavaObject o{next_++};
    names_[o.handle] = name;
    return o;
}

std::string RecordingAndroidBridge::NameOf(JavaObject object) const {
    auto it = names_.find(object.handle);
    return it == names_.end() ? std::string() : it->second;
}

JavaObject RecordingAndroidBridge::CurrentActivity() {
    return activity_;
}

JavaObject RecordingAndroidBridge::FindClass(const std::string& name) {
    entries_.push_back({"class", "", name, "", {}});
    if (missing_.count(name))
        return {};
    JavaObject cls = Make(name);
    classes_[name] = cls;
    return cls;
}

void RecordingAndroidBridge::Release(JavaObject object) {
    // The name stays in names_, so a later call on a released object is still logged under it.
    entries_.push_back({"release", NameOf(object), "", "", {}});
}

std::optional<std::int32_t> RecordingAndroidBridge::GetStaticInt(JavaObject cls, const std::string& field) {
    const std::string name = NameOf(cls);
    entries_.push_back({"static int", name, field, "", {}});
    // Keyed by class name, not handle, so a value can be set before the class is looked up and
    // holds for every later lookup of it.
    auto it = staticInts_.find({name, field});
    if (it == staticInts_.end())
        return std::nullopt;
    return it->second;
}

JavaValue RecordingAndroidBridge::CallStatic(JavaObject cls, const std::string& method,
                                             const std::string& signature,
                                             const std::vector<JavaValue>& args) {
    entries_.push_back({"static call", NameOf(cls), method, signature, args});
    if (auto it = results_.find(method); it != results_.end())
        return it->second;
    // A JNI signature ends with its return type, and class types end in ';'.
    // "()Ljava/lang/String;" yields an object, while "()V" or "()I" falls through to the empty
    // value.
    if (!signature.empty() && signature.back() == ';')
        return Make(method);
    return {};
}

JavaValue RecordingAndroidBridge::Call(JavaObject target, const std::string& method,
                                       const std::string& signature, const std::vector<JavaValue>& args) {
    entries_.push_back({"call", NameOf(target), method, signature, args});
    if (auto it = results_.find(method); it != results_.end())
        return it->second;
    // Named after the requested service, so later calls on it are logged under that name rather
    // than "getSystemService". A result set for the method still wins, as it is checked first.
    if (method == "getSystemService" && !args.empty())
        if (const auto* service = std::get_if<std::string>(&args.front()))
            return Make(*service);
    if (!signature.empty() && signature.back() == ';')
        return Make(method);
    return {};
}

void RecordingAndroidBridge::SetStaticInt(const std::string& cls, const std::string& field,
                                          std::int32_t value) {
    staticInts_[{cls, field}] = value;
}

void RecordingAndroidBridge::SetMissingClass(const std::string& cls) {
    missing_[cls] = true;
}

void RecordingAndroidBridge::SetResult(const std::string& method, JavaValue value) {
    results_[method] = std::move(value);
}

std::vector<RecordingAndroidBridge::Entry> RecordingAndroidBridge::EntriesOf(const std::string& kind) const {
    std::vector<Entry> out;
    for (const Entry& e : entries_)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

} // namespace sb
