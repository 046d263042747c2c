/*
 * Lets a type list its fields once and have different visitors read or write them. Reflect hands
 * each field to operator(), which picks the matching virtual call at compile time. Vectors and
 * records are wrapped in small adapters that call back into the visitor for their elements and
 * members, so nested data is handled by recursion and a visitor need not know the concrete types.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Asset.h"

namespace parapet {

class GameObject;
class Transform;

struct EnumName {
    const char* name;
    int value;
};

// A component's editable fields, listed once:
//   void Reflect(Fields& f) override { f("walkSpeed", walkSpeed); f("target", target); }
// The same list drives loading from scene data, copies of templates and the inspector.
// Enums are read by number, or by name when `EnumNames(E)` is declared next to the enum.
// Records are structs with a `void Reflect(Fields&)`; arrays are std::vector of any field kind.
class Fields {
public:
    virtual ~Fields() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, int64_t& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, LayerMask& v) = 0;
    virtual void Enum(std::string_view name, int& v, std::span<const EnumName> names) = 0;

    // Hides the record's type behind a virtual call, since the visitor's own virtual functions
    // cannot be templates.
    struct RecordAccess {
        virtual ~RecordAccess() = default;
        virtual void Visit(Fields& f) = 0;
    };
    // VisitElement does not check its index, so a visitor that fills an array has to call Resize
    // before it visits the elements.
    struct ArrayAccess {
        virtual ~ArrayAccess() = default;
        virtual size_t Size() const = 0;
        virtual void Resize(size_t n) = 0;
        virtual void VisitElement(size_t i, Fields& f) = 0;  // calls f("", element)
    };
    // Resolves a found object to the field's type: the object, its transform or a component.
    using RefResolver = Object* (*)(GameObject& found);

    virtual void Record(std::string_view name, RecordAccess& record) = 0;
    virtual void Array(std::string_view name, ArrayAccess& array) = 0;
    virtual void Reference(std::string_view name, RefBase& ref, RefResolver resolve,
                           std::string_view typeName) = 0;
    virtual void AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                            std::string_view kind) = 0;

    // One entry point for every kind.
    template <class T>
    void operator()(std::string_view name, T& v);
};

template <class T>
struct FieldsRecordAccess final : Fields::RecordAccess {
    explicit FieldsRecordAccess(T& r) : record(r) {}
    T& record;
    void Visit(Fields& f) override { record.Reflect(f); }
};

// Refers to the caller's vector and is itself a local of operator(), so a visitor must not keep it
// after Array returns.
template <class T>
struct FieldsArrayAccess final : Fields::ArrayAccess {
    explicit FieldsArrayAccess(std::vector<T>& v) : items(v) {}
    std::vector<T>& items;
    size_t Size() const override { return items.size(); }
    void Resize(size_t n) override { items.resize(n); }
    // Goes through operator() again, so elements can be of any supported kind: a vector of vectors
    // of int leads to Array, then Array with an empty name, then Field for each int.
    void VisitElement(size_t i, Fields& f) override { f("", items[i]); }
};

// std::vector<bool> hands out proxies; arrays of flags use std::vector<char> instead.
template <>
struct FieldsArrayAccess<bool>;

namespace detail {
template <class T>
concept HasReflect = requires(T& t, Fields& f) {
    t.Reflect(f);
};
// The enum argument lets argument-dependent lookup find an EnumNames declared beside the enum,
// even when that header comes after this one.
template <class E>
concept HasEnumNames = requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName>>;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetPtr : std::false_type {};
// A shared_ptr to something that is not an Asset gives false here and is not treated as an asset
// field.
template <class T>
struct IsAssetPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};

// Declared ahead because operator() takes its address; the body needs the complete GameObject and
// stands at the end.
template <class T>
Object* ResolveAs(GameObject& go);
}  // namespace detail

template <class T>
void Fields::operator()(std::string_view name, T& v) {
    if constexpr (std::is_enum_v<T>) {
        // The visitor works on an int copy, so if it leaves the copy alone the enum keeps its
        // value. The number is cast back without a check against the named values.
        int tmp = static_cast<int>(v);
        if constexpr (detail::HasEnumNames<T>)
            Enum(name, tmp, EnumNames(v));
        else
            Enum(name, tmp, {});
        v = static_cast<T>(tmp);
    } else if constexpr (detail::IsVector<T>::value) {
        FieldsArrayAccess<typename detail::IsVector<T>::Element> access(v);
        Array(name, access);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        // A plain function pointer carries the target type, so the visitor can find an object
        // first and turn it into the right kind without knowing T.
        Reference(name, v, &detail::ResolveAs<Target>, "reference");
    } else if constexpr (detail::IsAssetPtr<T>::value) {
        using Target = typename detail::IsAssetPtr<T>::Target;
        // A shared_ptr to a derived type cannot bind to a shared_ptr<Asset>&, hence the copy. If
        // the visitor puts in an asset of another type, the cast back leaves the field null.
        std::shared_ptr<Asset> tmp = v;
        AssetField(name, tmp, Target::kKind);
        v = std::dynamic_pointer_cast<Target>(tmp);
    } else if constexpr (detail::HasReflect<T>) {
        FieldsRecordAccess<T> access(v);
        Record(name, access);
    } else {
        // Non-const references do not convert, so a type such as short, which has no Field
        // overload, does not compile.
        Field(name, v);
    }
}

}  // namespace parapet

#include "engine/core/GameObject.h"

namespace parapet::detail {
template <class T>
Object* ResolveAs(GameObject& go) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &go;
    else if constexpr (std::is_same_v<T, Transform>)
        return &go.transform();
    else {
        T* c = go.GetComponent<T>();
        // The dynamic_cast also serves a polymorphic T that does not derive from Object, such as
        // an interface a component implements: it reaches the Object part through the runtime
        // type.
        return c ? dynamic_cast<Object*>(c) : nullptr;
    }
}
}  // namespace parapet::detail
