/*
 * Fills a record's plain members from the text of one JSON object. Read parses the text, then lets
 * the record visit a field reader, which looks up each requested name in the object, checks its
 * kind and only then assigns. Faults go to a shared counter instead of stopping the visit, and
 * that counter decides the result.
 */
#include "engine/data/RecordReader.h"

#include "engine/data/JsonText.h"

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace parapet {

namespace {

using json = nlohmann::json;

// Reads the fields of one flat object; a field of a kind these texts never carry is an error.
class JsonRecordFields final : public Fields {
public:
    JsonRecordFields(const json& object, std::string_view label) : doc(object), where(label) {}

    // Counts failed fields; Read succeeds only while it is 0.
    int errors = 0;

    void Field(std::string_view name, bool& v) override {
        Read(name, [&](const json& j) {
            if (!j.is_boolean()) return Fault(name, "needs true or false");
            v = j.get<bool>();
        });
    }
    void Field(std::string_view name, int& v) override {
        Read(name, [&](const json& j) {
            // 3000000000 is above INT_MAX (2147483647), so it is a fault here, while the int64_t
            // overload takes it. On a fault `v` keeps its old value.
            const std::optional<int> n = JsonInteger<int>(j);
            if (!n) return Fault(name, "needs a whole number ", WholeNumberRange(INT_MIN, INT_MAX));
            v = *n;
        });
    }
    void Field(std::string_view name, int64_t& v) override {
        Read(name, [&](const json& j) {
            const std::optional<int64_t> n = JsonInteger<int64_t>(j);
            if (!n)
                return Fault(name, "needs a whole number ", WholeNumberRange(INT64_MIN, INT64_MAX));
            v = *n;
        });
    }
    void Field(std::string_view name, float& v) override {
        Read(name, [&](const json& j) {
            const std::optional<float> f = JsonFloat(j);
            if (!f) return Fault(name, "needs a number that fits a float");
            v = *f;
        });
    }
    void Field(std::string_view name, std::string& v) override {
        Read(name, [&](const json& j) {
            if (!j.is_string()) return Fault(name, "needs a string");
            v = j.get<std::string>();
        });
    }
    void Field(std::string_view name, Vector2&) override { Unreadable(name); }
    void Field(std::string_view name, Vector3&) override { Unreadable(name); }
    void Field(std::string_view name, Color&) override { Unreadable(name); }
    void Field(std::string_view name, LayerMask&) override { Unreadable(name); }
    void Enum(std::string_view name, int&, std::span<const EnumName>) override { Unreadable(name); }
    void Record(std::string_view name, RecordAccess&) override { Unreadable(name); }
    void Array(std::string_view name, ArrayAccess&) override { Unreadable(name); }
    void Reference(std::string_view name, RefBase&, RefResolver, std::string_view) override {
        Unreadable(name);
    }
    void AssetField(std::string_view name, std::shared_ptr<Asset>&, std::string_view) override {
        Unreadable(name);
    }

private:
    template <class ReadValue>
    void Read(std::string_view name, ReadValue&& read) {
        const auto it = doc.find(name);
        if (it == doc.end()) return;
        // A library exception is counted here and a wrong kind in Fault, so one bad field adds one
        // error either way, and the visit goes on to the next field.
        if (!GuardJson(where + ": field '" + std::string(name) + "'", [&] { read(*it); })) ++errors;
    }
    template <class... A>
    void Fault(std::string_view name, const A&... parts) {
        ++errors;
        Log::Error(where, ": field '", name, "': ", parts...);
    }
    // Only reached when the text holds the member: absent members are never a fault.
    void Unreadable(std::string_view name) {
        if (doc.contains(name)) Fault(name, "is not a plain value these texts can set");
    }

    // A reference to the document that Read keeps alive for the whole visit; the label is copied.
    const json& doc;
    std::string where;
};

}  // namespace

bool RecordReader::Read(std::string_view text, std::string_view label, std::string_view what,
                        Fields::RecordAccess& record) {
    const std::optional<json> doc = ParseJsonObject(text, label, what);
    if (!doc) return false;
    JsonRecordFields fields(*doc, label);
    // This outer guard catches JSON errors raised outside a single field's read; unlike a field's
    // own errors, they end the visit.
    if (!GuardJson(label, [&] { record.Visit(fields); })) return false;
    // On false the record still holds the members that were read well; nothing is rolled back.
    return fields.errors == 0;
}

}  // namespace parapet
