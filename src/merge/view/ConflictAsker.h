#pragma once

#include <optional>
#include <vector>

class QWidget;
struct ConflictTexts;
struct MergeResult;

// The question a merge with conflicts asks before its upload: one choice per conflict, as
// applyChoices takes them, or nothing when the user cancels. Tests answer it without a window.
class ConflictAsker {
public:
    virtual ~ConflictAsker() = default;
    virtual std::optional<std::vector<int>> chooseConflicts(QWidget* beside, const ConflictTexts& texts,
        const MergeResult& result) = 0;
};

// The conflict window, modal, beside the window of `beside`.
class QtConflictAsker : public ConflictAsker {
public:
    std::optional<std::vector<int>> chooseConflicts(QWidget* beside, const ConflictTexts& texts,
        const MergeResult& result) override;
};

// A merge without conflicts asks nothing and gets no choices.
std::optional<std::vector<int>> chooseConflicts(QWidget* beside, const ConflictTexts& texts, const MergeResult& result);
