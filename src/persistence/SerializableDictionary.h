#pragma once

#include "engine/base/Reflect.h"
#include "src/persistence/SerializationCallbacks.h"

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sb {

// A dictionary that survives serialization as two parallel lists, `keys` and `values`. The lists
// only mean something around a write (refilled from the dictionary) and a read (the dictionary is
// rebuilt from them). Pairs keep the order in which their keys were first added.
template <class K, class V, class Hash = std::hash<K>>
class SerializableDictionary : public SerializationCallbackReceiver {
public:
    std::vector<K> keys;
    std::vector<V> values;

    void Reflect(Reflector& r) {
        AnnounceSerializationCallbacks(r, *this);
        r.Field("keys", keys);
        r.Field("values", values);
    }

    void OnBeforeSerialize() override {
        keys.clear();
        values.clear();
        keys.reserve(pairs_.size());
        values.reserve(pairs_.size());
        for (const auto& [key, value] : pairs_) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Throws SerializationError when the lists differ in length or a key repeats; the dictionary
    // is then left empty.
    void OnAfterDeserialize() override {
        Clear();
        if (keys.size() != values.size())
            throw SerializationError(
                fmt::format("there are {} keys and {} values after deserialization. Make "
                            "sure that both key and value types are serializable.",
                            keys.size(), values.size()));
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!TryAdd(keys[i], values[i])) {
                Clear();
                throw SerializationError(
                    fmt::format("key {} repeats an earlier key after deserialization", i));
            }
    }

    std::size_t Count() const { return pairs_.size(); }
    bool ContainsKey(const K& key) const { return index_.contains(key); }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second].second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second].second;
    }
    // False, and nothing changed, when the key is already there.
    bool TryAdd(const K& key, V value) {
        if (index_.contains(key))
            return false;
        index_.emplace(key, pairs_.size());
        pairs_.emplace_back(key, std::move(value));
        return true;
    }
    // Stores the value, adding the key last when it is new.
    void Set(const K& key, V value) {
        if (V* existing = Find(key))
            *existing = std::move(value);
        else
            TryAdd(key, std::move(value));
    }
    void Clear() {
        pairs_.clear();
        index_.clear();
    }
    // Every pair, in the order their keys were first added.
    const std::vector<std::pair<K, V>>& Pairs() const { return pairs_; }

    // The dictionary's content; the serialization lists are transient and do not count.
    bool operator==(const SerializableDictionary& other) const { return pairs_ == other.pairs_; }

private:
    std::vector<std::pair<K, V>> pairs_;
    std::unordered_map<K, std::size_t, Hash> index_;
};

} // namespace sb
