// Automation of a word processor: objects reached through numbered members
// (dispatch identifiers) or, late-bound, through member names, called with
// argument variants. The word-processor exports speak only this interface;
// the in-memory word processor of word_processor.h answers it, and
// recording_automation.h records what was asked of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv {

class AutomationObject;

using DispatchId = std::int32_t;

// The outcome of a call, as the automation protocol numbers them.
enum class AutomationStatus : std::uint32_t {
    ok = 0,
    failed = 0x80004005,          // the generic failure (also: a call on no object)
    memberNotFound = 0x80020003,  // no member with that identifier or kind
    typeMismatch = 0x80020005,    // an argument of the wrong type
    unknownName = 0x80020006,     // a name that no member has
    badArgumentCount = 0x8002000E,
    disconnected = 0x80010108,  // the application has quit
};

// One argument or result. Strings are UTF-8 (the interface's wide strings
// on the other side of the boundary).
class Variant {
  public:
    enum class Type { empty, int16, int32, real32, text, object, error };

    Variant() = default;
    // A boolean as the object model takes it: the 16-bit integers 1 and 0.
    static Variant boolean(bool value) { return Variant(Type::int16, value ? 1 : 0); }
    // An omitted optional argument: the error value "parameter not found".
    static Variant missing() { return Variant(Type::error, kMissing); }
    static Variant int32(std::int32_t value) { return Variant(Type::int32, value); }
    static Variant real32(float value);
    static Variant text(std::string value);
    static Variant object(std::shared_ptr<AutomationObject> value);

    Type type() const { return type_; }
    bool isMissing() const { return type_ == Type::error && integer_ == kMissing; }
    // The integer of an int16, int32 or error value (a real32 truncated).
    std::int32_t integer() const;
    float real() const;  // a real32, or an integer as a float
    const std::string& string() const { return string_; }
    const std::shared_ptr<AutomationObject>& objectValue() const { return object_; }

    // For records and messages: true, false, 5, 10.5f, "text", <Range>,
    // missing, empty.
    std::string describe() const;

    friend bool operator==(const Variant& a, const Variant& b);

  private:
    static constexpr std::int32_t kMissing = static_cast<std::int32_t>(0x80020004u);
    Variant(Type type, std::int32_t value) : type_(type), integer_(value) {}

    Type type_ = Type::empty;
    std::int32_t integer_ = 0;
    float real_ = 0;
    std::string string_;
    std::shared_ptr<AutomationObject> object_;
};

enum class InvokeKind { method, propertyGet, propertyPut, propertyPutRef };

class AutomationObject {
  public:
    virtual ~AutomationObject() = default;
    // The object's type as its type library names it ("Selection").
    virtual std::string_view typeName() const = 0;
    // The identifier of a member name (letters compared without case);
    // nothing when no member has that name.
    virtual std::optional<DispatchId> idOfName(std::string_view name) = 0;
    // Calls member `id`. Arguments come in the member's order (a property
    // put's value is its one argument); `result` receives the returned
    // value and is left empty when there is none or the call failed.
    virtual AutomationStatus invoke(DispatchId id, InvokeKind kind, std::span<const Variant> args,
                                    Variant& result) = 0;
};

// The registry of automation servers: classes found by their programmatic
// names and instances created from them.
class AutomationServers {
  public:
    virtual ~AutomationServers() = default;
    // Whether a class is registered under `progId` ("Word.Application").
    virtual bool hasClass(std::string_view progId) = 0;
    // A new instance of that class's application object; null when none
    // can be created.
    virtual std::shared_ptr<AutomationObject> create(std::string_view progId) = 0;
    // The client's calls are done for now (a turn of its message loop):
    // visible applications show the documents they hold. False when one
    // could not be shown.
    virtual bool idle() = 0;
};

// Late-bound calls: every member is looked up by name on the object first.
// A call on no object fails with AutomationStatus::failed; a name that
// cannot be resolved, or a call that fails, has no effect and returns an
// empty variant, so a walk of calls can simply go on.
namespace late_bound {

struct Outcome {
    AutomationStatus status = AutomationStatus::ok;
    Variant value;
};

// A method, with or without arguments.
Outcome call(AutomationObject* object, std::string_view name, std::span<const Variant> args = {});
// A property get.
Outcome get(AutomationObject* object, std::string_view name);
// A property put of one value. An object value is put by reference first
// and, when that fails, as an ordinary put.
AutomationStatus put(AutomationObject* object, std::string_view name, const Variant& value);

}  // namespace late_bound

}  // namespace orv
