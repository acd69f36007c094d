#pragma once

#include "gp/diagnostics/char_sequence.hpp"

#include <functional>

namespace VQ::GP {

// User messages. An application with a user interface installs its own
// dialog in s_showMessageFunctor; without one the message goes to standard
// output and the type's default answer is returned.
class Message {
public:
    enum eType : int {
        eTypeOK = 0,
        eTypeOKCancel = 1,
        eTypeYesNo = 2,
        eTypeYesNoCancel = 3,
        eTypeRetryCancel = 4,
        eTypeAbortRetryIgnore = 5,
    };
    enum eButton : int {
        eButtonOK = 0,
        eButtonCancel = 1,
        eButtonYes = 2,
        eButtonNo = 3,
        eButtonRetry = 4,
        eButtonAbort = 5,
        eButtonIgnore = 6,
        eButtonNone = 7,
    };
    enum eIcon : int {
        eIconNone = 0,
        eIconInformation = 1,
        eIconWarning = 2,
        eIconError = 3,
    };

    using ShowFunctor =
        std::function<eButton(const CharSequence<char>& text, eType type, eButton defaultButton, eIcon icon, const char* title)>;

    // Shows a message (title may be null) and returns the button chosen.
    static eButton show(const CharSequence<char>& text, int type, int defaultButton, int icon, const char* title);

    static ShowFunctor s_showMessageFunctor;
};

}  // namespace VQ::GP
