#include "platform/automation.h"

#include <cstdio>

namespace orv {

Variant Variant::real32(float value) {
    Variant v(Type::real32, 0);
    v.real_ = value;
    return v;
}

Variant Variant::text(std::string value) {
    Variant v(Type::text, 0);
    v.string_ = std::move(value);
    return v;
}

Variant Variant::object(std::shared_ptr<AutomationObject> value) {
    Variant v(Type::object, 0);
    v.object_ = std::move(value);
    return v;
}

std::int32_t Variant::integer() const {
    if (type_ == Type::real32) return static_cast<std::int32_t>(real_);
    return integer_;
}

float Variant::real() const {
    return type_ == Type::real32 ? real_ : static_cast<float>(integer_);
}

std::string Variant::describe() const {
    char buf[32];
    switch (type_) {
        case Type::empty:
            return "empty";
        case Type::int16:
            if (integer_ == 1) return "true";
            if (integer_ == 0) return "false";
            return "i2:" + std::to_string(integer_);
        case Type::int32:
            return std::to_string(integer_);
        case Type::real32:
            std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(real_));
            return buf;
        case Type::text:
            return "\"" + string_ + "\"";
        case Type::object:
            return object_ ? "<" + std::string(object_->typeName()) + ">" : "<null>";
        case Type::error:
            if (isMissing()) return "missing";
            std::snprintf(buf, sizeof buf, "error:0x%08X", static_cast<unsigned>(integer_));
            return buf;
    }
    return {};
}

bool operator==(const Variant& a, const Variant& b) {
    return a.type_ == b.type_ && a.integer_ == b.integer_ && a.real_ == b.real_ &&
           a.string_ == b.string_ && a.object_ == b.object_;
}

namespace late_bound {

namespace {

Outcome invokeByName(AutomationObject* object, std::string_view name, InvokeKind kind,
                     std::span<const Variant> args) {
    Outcome out;
    if (!object) {
        out.status = AutomationStatus::failed;
        return out;
    }
    const std::optional<DispatchId> id = object->idOfName(name);
    if (!id) {
        out.status = AutomationStatus::unknownName;
        return out;
    }
    out.status = object->invoke(*id, kind, args, out.value);
    if (out.status != AutomationStatus::ok) out.value = Variant();
    return out;
}

}  // namespace

Outcome call(AutomationObject* object, std::string_view name, std::span<const Variant> args) {
    return invokeByName(object, name, InvokeKind::method, args);
}

Outcome get(AutomationObject* object, std::string_view name) {
    return invokeByName(object, name, InvokeKind::propertyGet, {});
}

AutomationStatus put(AutomationObject* object, std::string_view name, const Variant& value) {
    const std::span<const Variant> args(&value, 1);
    if (value.type() == Variant::Type::object) {
        const Outcome byRef = invokeByName(object, name, InvokeKind::propertyPutRef, args);
        if (byRef.status == AutomationStatus::ok) return byRef.status;
    }
    return invokeByName(object, name, InvokeKind::propertyPut, args).status;
}

}  // namespace late_bound

}  // namespace orv
