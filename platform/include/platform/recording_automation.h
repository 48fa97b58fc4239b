// Automation servers that record every call made through them before
// passing it on, and that can be told to fail: a class that is not
// registered, an instance that cannot be created, a member name that does
// not resolve, a call that fails.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"

namespace orv {

struct AutomationCall {
    std::string object;  // the type the object reports ("Selection")
    std::string member;  // the name it was looked up by, else its identifier
    InvokeKind kind = InvokeKind::method;
    std::vector<Variant> args;
    AutomationStatus status = AutomationStatus::ok;

    // Selection.TypeText("ni3"), Font.142 = "宋体", Application.Documents,
    // Range.Text := <Range>; a failed call ends in " -> failed".
    std::string text() const;
};

class RecordingAutomationServers final : public AutomationServers {
  public:
    // `inner` must outlive these servers and every object they hand out.
    explicit RecordingAutomationServers(AutomationServers& inner);
    ~RecordingAutomationServers() override;

    bool hasClass(std::string_view progId) override;
    std::shared_ptr<AutomationObject> create(std::string_view progId) override;
    bool idle() override;

    void failClassLookup(std::string progId);
    void failCreation(std::string progId);
    // Calls of `member` (a name, or an identifier in decimal) on objects
    // of type `object` fail without reaching the inner servers.
    void failCall(std::string object, std::string member);
    void failNameLookup(std::string object, std::string name);

    // Every invocation, in order.
    const std::vector<AutomationCall>& calls() const;
    std::vector<std::string> callTexts() const;
    // Class lookups, creations, failed name lookups and idle turns:
    // "hasClass wps.application", "create Word.Application",
    // "lookup failed Selection.Foo", "idle".
    const std::vector<std::string>& events() const;
    void clear();

    struct State;

  private:
    AutomationServers& inner_;
    std::shared_ptr<State> state_;
};

}  // namespace orv
