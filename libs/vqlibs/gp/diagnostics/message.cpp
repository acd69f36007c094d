#include "gp/diagnostics/message.hpp"

#include <cstdio>

namespace VQ::GP {

Message::ShowFunctor Message::s_showMessageFunctor;

namespace {

Message::eButton answerFor(int type)
{
    switch (type) {
    case Message::eTypeOK: return Message::eButtonOK;
    case Message::eTypeOKCancel: return Message::eButtonCancel;
    case Message::eTypeYesNo: return Message::eButtonNo;
    case Message::eTypeYesNoCancel: return Message::eButtonCancel;
    case Message::eTypeRetryCancel: return Message::eButtonCancel;
    case Message::eTypeAbortRetryIgnore: return Message::eButtonIgnore;
    default: return Message::eButtonNone;
    }
}

}  // namespace

Message::eButton Message::show(const CharSequence<char>& text, int type, int defaultButton, int icon, const char* title)
{
    if (s_showMessageFunctor)
        return s_showMessageFunctor(text, static_cast<eType>(type), static_cast<eButton>(defaultButton),
                                    static_cast<eIcon>(icon), title);

    const int length = text.data ? static_cast<int>(text.length) : 0;
    const char* data = text.data ? text.data : "";
    if (title)
        std::printf("Message::show [%s] -> %.*s\n", title, length, data);
    else
        std::printf("Message::show -> %.*s\n", length, data);
    return answerFor(type);
}

}  // namespace VQ::GP
