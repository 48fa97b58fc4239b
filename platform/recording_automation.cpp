#include "platform/recording_automation.h"

#include <map>

namespace orv {

struct RecordingAutomationServers::State {
    std::set<std::string> failedClasses, failedCreations;
    std::set<std::pair<std::string, std::string>> failedCalls, failedLookups;
    std::vector<AutomationCall> calls;
    std::vector<std::string> events;
};

namespace {

class RecordingObject final : public AutomationObject {
  public:
    // The state is held weakly: its records hold these objects in turn.
    RecordingObject(std::shared_ptr<AutomationObject> inner,
                    std::weak_ptr<RecordingAutomationServers::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {}

    static Variant wrap(Variant v, const std::weak_ptr<RecordingAutomationServers::State>& s) {
        if (v.type() != Variant::Type::object || !v.objectValue()) return v;
        return Variant::object(std::make_shared<RecordingObject>(v.objectValue(), s));
    }

    static Variant unwrap(const Variant& v) {
        if (v.type() != Variant::Type::object) return v;
        if (auto* r = dynamic_cast<RecordingObject*>(v.objectValue().get()))
            return Variant::object(r->inner_);
        return v;
    }

    std::string_view typeName() const override { return inner_->typeName(); }

    std::optional<DispatchId> idOfName(std::string_view name) override {
        const std::shared_ptr<RecordingAutomationServers::State> state = state_.lock();
        if (!state) return inner_->idOfName(name);
        const std::string type(typeName());
        if (state->failedLookups.count({type, std::string(name)})) {
            state->events.push_back("lookup failed " + type + "." + std::string(name));
            return std::nullopt;
        }
        const std::optional<DispatchId> id = inner_->idOfName(name);
        if (!id) {
            state->events.push_back("lookup failed " + type + "." + std::string(name));
            return std::nullopt;
        }
        names_[*id] = std::string(name);
        return id;
    }

    AutomationStatus invoke(DispatchId id, InvokeKind kind, std::span<const Variant> args,
                            Variant& result) override {
        const std::shared_ptr<RecordingAutomationServers::State> state = state_.lock();
        if (!state) return inner_->invoke(id, kind, args, result);
        AutomationCall call;
        call.object = std::string(typeName());
        const auto named = names_.find(id);
        call.member = named != names_.end() ? named->second : std::to_string(id);
        call.kind = kind;
        call.args.assign(args.begin(), args.end());
        result = Variant();
        if (state->failedCalls.count({call.object, call.member}) ||
            state->failedCalls.count({call.object, std::to_string(id)})) {
            call.status = AutomationStatus::failed;
        } else {
            std::vector<Variant> inner;
            inner.reserve(args.size());
            for (const Variant& a : args)
                inner.push_back(unwrap(a));
            call.status = inner_->invoke(id, kind, inner, result);
            result = wrap(std::move(result), state_);
        }
        const AutomationStatus status = call.status;
        state->calls.push_back(std::move(call));
        return status;
    }

  private:
    std::shared_ptr<AutomationObject> inner_;
    std::weak_ptr<RecordingAutomationServers::State> state_;
    std::map<DispatchId, std::string> names_;
};

}  // namespace

std::string AutomationCall::text() const {
    std::string t = object + "." + member;
    auto joined = [&] {
        std::string s;
        for (std::size_t i = 0; i < args.size(); ++i)
            s += (i ? ", " : "") + args[i].describe();
        return s;
    };
    switch (kind) {
        case InvokeKind::method:
            t += "(" + joined() + ")";
            break;
        case InvokeKind::propertyGet:
            if (!args.empty()) t += "[" + joined() + "]";
            break;
        case InvokeKind::propertyPut:
            t += " = " + joined();
            break;
        case InvokeKind::propertyPutRef:
            t += " := " + joined();
            break;
    }
    if (status != AutomationStatus::ok) t += " -> failed";
    return t;
}

RecordingAutomationServers::RecordingAutomationServers(AutomationServers& inner)
    : inner_(inner), state_(std::make_shared<State>()) {}

RecordingAutomationServers::~RecordingAutomationServers() = default;

bool RecordingAutomationServers::hasClass(std::string_view progId) {
    state_->events.push_back("hasClass " + std::string(progId));
    if (state_->failedClasses.count(std::string(progId))) return false;
    return inner_.hasClass(progId);
}

std::shared_ptr<AutomationObject> RecordingAutomationServers::create(std::string_view progId) {
    state_->events.push_back("create " + std::string(progId));
    if (state_->failedClasses.count(std::string(progId)) ||
        state_->failedCreations.count(std::string(progId)))
        return nullptr;
    std::shared_ptr<AutomationObject> app = inner_.create(progId);
    if (!app) return nullptr;
    return std::make_shared<RecordingObject>(std::move(app), state_);
}

bool RecordingAutomationServers::idle() {
    state_->events.push_back("idle");
    return inner_.idle();
}

void RecordingAutomationServers::failClassLookup(std::string progId) {
    state_->failedClasses.insert(std::move(progId));
}

void RecordingAutomationServers::failCreation(std::string progId) {
    state_->failedCreations.insert(std::move(progId));
}

void RecordingAutomationServers::failCall(std::string object, std::string member) {
    state_->failedCalls.insert({std::move(object), std::move(member)});
}

void RecordingAutomationServers::failNameLookup(std::string object, std::string name) {
    state_->failedLookups.insert({std::move(object), std::move(name)});
}

const std::vector<AutomationCall>& RecordingAutomationServers::calls() const {
    return state_->calls;
}

std::vector<std::string> RecordingAutomationServers::callTexts() const {
    std::vector<std::string> texts;
    texts.reserve(state_->calls.size());
    for (const AutomationCall& c : state_->calls)
        texts.push_back(c.text());
    return texts;
}

const std::vector<std::string>& RecordingAutomationServers::events() const {
    return state_->events;
}

void RecordingAutomationServers::clear() {
    state_->calls.clear();
    state_->events.clear();
}

}  // namespace orv
