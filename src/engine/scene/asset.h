#pragma once
// Data assets: read-only records loaded from JSON under data/assets/, shared
// by reference and compared by identity. Each file holds one asset:
//   {"type": "ItemObject", "Index": "sword", ...fields}
// Its name is the file name without extension; its path is the folder below
// data/assets/ plus the name ("Database/Items/Active/sword").
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/type_info.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    virtual const TypeInfo& Type() const = 0;
    static const TypeInfo& StaticType();

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // Runs once every asset is loaded and every reference resolved.
    virtual void OnLoaded() {}

private:
    friend class Assets;
    friend struct AssetAccess;
    std::string name_;
    std::string path_;
};

class Assets {
public:
    // Loads every asset under `assetsRoot` (normally "data/assets"). Errors name
    // the file and field and skip the asset. Returns the number of errors.
    static int LoadAll(const std::string& assetsRoot);
    // Adds one asset from JSON (tests, generated content). Returns null on error.
    static const Asset* Add(const std::string& path, const json& data);
    static void Clear();

    // By name or by path; the asset must be of `type` or derived from it.
    static const Asset* Find(std::string_view nameOrPath, const TypeInfo& type);
    template <class T>
    static const T* Get(std::string_view nameOrPath) {
        return static_cast<const T*>(Find(nameOrPath, T::StaticType()));
    }
    // Every asset of `type` whose path lies in `folder` ("" = all), ordered by path.
    static std::vector<const Asset*> All(const TypeInfo& type, std::string_view folder = {});
    template <class T>
    static std::vector<const T*> All(std::string_view folder = {}) {
        std::vector<const T*> out;
        for (const Asset* a : All(T::StaticType(), folder)) out.push_back(static_cast<const T*>(a));
        return out;
    }
};

}  // namespace engine
