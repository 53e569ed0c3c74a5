#pragma once
// Dialogs answered by scripted actions, as a user would answer them. The
// fixture records what the dialog showed after each action and the message
// boxes it raised.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"

namespace zyra::test {

// What one control showed.
struct ControlView {
    std::wstring text;
    bool enabled = false;
    bool checked = false;
    std::vector<std::string> entries;
    int selection = -1;
};

// The dialog after one scripted action ("" after its creation).
struct DialogView {
    std::string action;
    int focus = 0;
    std::map<int, ControlView> controls;

    // A control that was not recorded reads as empty, disabled, unchecked and with selection -1,
    // so a check for those values also passes for a missing id.
    const ControlView& operator[](int id) const {
        static const ControlView none;
        auto found = controls.find(id);
        return found == controls.end() ? none : found->second;
    }
};

// Base: the fixture below, such as a family's device fixture (its SetUp runs
// first and its TearDown last).
template <class Base = ::testing::Test>
class DialogFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        platform::MessageBoxSinkSet(&DialogFixtureOn::Box, this);
        platform::DialogObserverSet(&DialogFixtureOn::Observe, this);
    }
    void TearDown() override {
        platform::DialogScriptSet(nullptr);
        platform::DialogObserverSet(nullptr, nullptr);
        platform::MessageBoxSinkSet(nullptr, nullptr);
        Base::TearDown();
    }

    // Clears the earlier records first, so views and boxes belong to the latest dialog. A refused
    // script ends just this method; the calling test goes on.
    void Answer(const std::string& script) {
        views_.clear();
        boxes_.clear();
        ASSERT_TRUE(platform::DialogScriptSet(script.c_str())) << Narrow(Problem());
    }

    static std::wstring Problem() {
        wchar_t text[2048];
        platform::DialogProblem(text, 2048);
        return text;
    }
    // Cuts each wide character to one char, which is good enough for ASCII messages.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    // The view after the action with that line; the last one when it is "".
    const DialogView& After(const std::string& action = "") const {
        static const DialogView none;
        if (action.empty()) return views_.empty() ? none : views_.back();
        for (const DialogView& view : views_) {
            if (view.action == action) return view;
        }
        ADD_FAILURE() << "no view after " << action;
        return none;
    }
    const DialogView& Created() const { return views_.empty() ? After() : views_.front(); }

    std::vector<DialogView> views_;
    std::vector<std::wstring> boxes_;
    // Runs after each action is seen (its line; "" after creation): where a
    // test changes the device between two actions.
    std::function<void(const std::string& action)> afterAction_;

private:
    static void Box(const wchar_t* text, const wchar_t* caption, uint32_t, void* context) {
        static_cast<DialogFixtureOn*>(context)->boxes_.push_back(std::wstring(caption) + L": " + text);
    }

    static void Observe(const platform::DialogWindow& window, const char* action, void* context) {
        DialogView view;
        view.action = action;
        view.focus = window.Focus();
        for (int id = 1; id <= 40; ++id) {
            ControlView control;
            wchar_t text[1024];
            if (window.TextGet(id, text, 1024) != 0) continue;
            control.text = text;
            control.enabled = window.Enabled(id);
            control.checked = window.Checked(id);
            const int count = window.ComboCount(id);
            for (int i = 0; i < count; ++i) {
                char entry[1024];
                window.ComboEntry(id, i, entry, sizeof entry);
                control.entries.emplace_back(entry);
            }
            control.selection = window.ComboSelection(id);
            view.controls[id] = control;
        }
        DialogFixtureOn* fixture = static_cast<DialogFixtureOn*>(context);
        fixture->views_.push_back(view);
        if (fixture->afterAction_) fixture->afterAction_(action);
    }
};

using DialogFixture = DialogFixtureOn<>;

}  // namespace zyra::test
