// The export commands' messages and questions, kept as they were shown;
// every question gets `answer`.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "widgets/prompts.h"

namespace orv::test {

class RecordingPrompts final : public Prompts {
  public:
    explicit RecordingPrompts(bool answer = true) : answer(answer) {}

    void showMessage(std::string_view text, std::string_view) override {
        messages.push_back(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    bool askYesNo(const QString& text, const QString&) override {
        questions.push_back(text);
        return answer;
    }
    bool answer;
    std::vector<QString> messages;
    std::vector<QString> questions;
};

}  // namespace orv::test
