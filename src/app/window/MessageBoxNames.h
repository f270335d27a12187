#pragma once

#include "skin/SkinRequired.h"

#include <QString>
#include <QStringList>

namespace kavix {

// The message box's elements (skin_message.ini and the other message skins).
namespace MessageElement {
inline const QString TITLE = QStringLiteral("Caption Title");
inline const QString MESSAGE = QStringLiteral("Caption Message");
inline const QString MESSAGE2 = QStringLiteral("Caption Message1");
inline const QString OK1 = QStringLiteral("BUTTON_OK1");
inline const QString OK = QStringLiteral("BUTTON_OK");
inline const QString CANCEL = QStringLiteral("BUTTON_CANCEL");
inline const QString EXIT = QStringLiteral("BUTTON_EXIT");
// The answers of the question about unapplied changes.
inline const QString APPLY = QStringLiteral("BUTTON_APPLY");
inline const QString DISCARD = QStringLiteral("BUTTON_DISCARD");
// The confirming and refusing elements, in the order they are looked up; the first two and
// the fifth confirm.
inline QStringList Answers() {
    return {OK1,
            OK,
            CANCEL,
            EXIT,
            QStringLiteral("Ok"),
            QStringLiteral("Cancle"),
            QStringLiteral("Exit"),
            QStringLiteral("Cancel")};
}
} // namespace MessageElement

// A message skin may carry any subset; a title, a message and a confirming button make a
// usable box.
inline TSkinWindowNames MessageBoxSkinNames() {
    using namespace MessageElement;
    QStringList optional{MESSAGE2};
    optional << Answers().mid(0, 1) << Answers().mid(2);
    return {QStringLiteral("skin_message.ini"), {TITLE, MESSAGE, OK}, optional};
}

// The question before unapplied changes are left: apply, discard or stay.
inline TSkinWindowNames ApplyQuestionSkinNames() {
    using namespace MessageElement;
    return {QStringLiteral("skin_message_apply.ini"),
            {TITLE, MESSAGE, MESSAGE2, APPLY, DISCARD, CANCEL},
            {EXIT}};
}

} // namespace kavix
