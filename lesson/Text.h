// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A text of a lesson a trainee reads (a title, a description, a message) in
// English and, where the file gives them, in other languages.
//
// The English form is always there; in() falls back to it for a language
// the text does not have, so a window asks for its language and always gets
// something to show. Texts are UTF-8, as the lesson file is.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lesson {

// The languages a lesson file may give besides English, each as the suffix
// of a key: "title_sv" is the title in Swedish.
inline constexpr std::string_view kTextLanguages[] = {"sv"};

class Text {
  public:
    Text() = default;
    // The English form.
    // Implicit on purpose: an English text is a Text.
    Text(std::string english) : english_(std::move(english)) {}
    Text(const char* english) : english_(english) {}

    // The form in `language` (e.g. "sv"), or the English one if the text
    // has none in it; "en" and "" give the English. The reference lives as
    // long as the text and until it is changed.
    const std::string& in(std::string_view language) const {
        for (const auto& [code, text] : others_) {
            if (code == language) {
                return text;
            }
        }
        return english_;
    }
    const std::string& english() const { return english_; }
    bool empty() const { return english_.empty(); }

    // Gives the form in `language` ("en" or "" replaces the English).
    void set(std::string_view language, std::string text) {
        if (language.empty() || language == "en") {
            english_ = std::move(text);
            return;
        }
        for (auto& [code, form] : others_) {
            if (code == language) {
                form = std::move(text);
                return;
            }
        }
        others_.emplace_back(std::string(language), std::move(text));
    }
    friend bool operator==(const Text&, const Text&) = default;

  private:
    std::string english_;
    std::vector<std::pair<std::string, std::string>> others_;  // (language, text), in order given
};

}  // namespace lesson
