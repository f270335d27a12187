/*
 * Shows the recorded events as rows laid out by the skin. TEventListModel wraps the event list and
 * announces each change to the views, while TEventRowDelegate reads the items straight from that
 * list and paints every row as one finished image. ReadEventColumns and LoadEventPictures supply
 * the column positions and pictures that the painting relies on. Missing skin parts leave a column
 * or picture out instead of failing.
 */
#include "macro/window/EventListView.h"

#include "skin/Skin.h"

#include <QPainter>

namespace kavix {
namespace {

const QString LIST = QStringLiteral("BUTTON_List_key_sequence_ex");
constexpr int DEFAULT_ROW_HEIGHT = 16;
constexpr int KEY_TEXT_INDENT = 4;
// A selected row: every channel becomes (172 * value + 84 * tint) / 256.
constexpr int KEEP_WEIGHT = 172;
constexpr int TINT_WEIGHT = 84;
constexpr int TINT_RED = 166, TINT_GREEN = 202, TINT_BLUE = 240;

// The order must match the targets array in LoadEventPictures, which pairs files and pictures by
// position.
const QString PICTURE_FILES[] = {
    QStringLiteral("Macro_Device_Keyboard.bmp"), QStringLiteral("Macro_Device_Mouse.bmp"),
    QStringLiteral("Macro_Device_Delay.bmp"),    QStringLiteral("Macro_Action_Down.bmp"),
    QStringLiteral("Macro_Action_Up.bmp"),       QStringLiteral("Macro_Action_Delay.bmp"),
};

// Stores the position relative to the list: a column at 130 in a list at 100 gets 30. Without the
// skin element both values stay as they were, and a width of 0 keeps the column from being drawn.
void ReadColumn(const TSkin& skin, const QString& suffix, int listLeft, int& left, int& width) {
    if (const TSkinButton* b = skin.FindButton(LIST + suffix)) {
        left = b->elementRect.left - listLeft;
        width = b->elementRect.Width();
    }
}

void DrawCentred(QPainter& p, const QImage& picture, int left, int width, int height) {
    // A picture larger than its cell is left out rather than clipped. One 16 wide in a column of
    // 20 starts 2 pixels in.
    if (picture.isNull() || width < picture.width() || height < picture.height()) {
        return;
    }
    p.drawImage(left + (width - picture.width()) / 2, (height - picture.height()) / 2, picture);
}

// The weights add up to 256, so no channel can exceed 255: white becomes (225, 237, 250) and black
// (54, 66, 78). The image must have 32-bit pixels, as the lines are accessed as QRgb.
void Tint(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb((KEEP_WEIGHT * qRed(c) + TINT_WEIGHT * TINT_RED) / 256,
                           (KEEP_WEIGHT * qGreen(c) + TINT_WEIGHT * TINT_GREEN) / 256,
                           (KEEP_WEIGHT * qBlue(c) + TINT_WEIGHT * TINT_BLUE) / 256);
        }
    }
}

} // namespace

int TEventListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows exist only under the invalid root index, and no item has children.
    return parent.isValid() ? 0 : list.Count();
}

QVariant TEventListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list.Count()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return list.At(index.row()).text;
    }
    return {};
}

bool TEventListModel::Add(int index, const TEventItem& item) {
    // Refused before beginInsertRows, because an announced insert has to take place.
    if (list.IsFull()) {
        return false;
    }
    // An index outside the list becomes the end, so views are told the row the item really gets.
    const int row = index >= 0 && index < list.Count() ? index : list.Count();
    beginInsertRows({}, row, row);
    list.Add(row, item);
    endInsertRows();
    return true;
}

void TEventListModel::Replace(int index, const TEventItem& item) {
    list.Replace(index, item);
    emit dataChanged(this->index(index), this->index(index));
}

void TEventListModel::Remove(int index) {
    beginRemoveRows({}, index, index);
    list.Remove(index);
    endRemoveRows();
}

void TEventListModel::Swap(int a, int b) {
    list.Swap(a, b);
    // dataChanged takes the upper row first, whichever order the caller gave. Rows in between are
    // refreshed too.
    emit dataChanged(index(std::min(a, b)), index(std::max(a, b)));
}

void TEventListModel::Reset(const TEventList& items) {
    // A reset makes views drop their selection, unlike the single-row changes above.
    beginResetModel();
    list = items;
    endResetModel();
}

TEventRowDelegate::TEventRowDelegate(const TEventListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model(model) {}

QSize TEventRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), columns.rowHeight};
}

QImage TEventRowDelegate::RowImage(int row, bool selected, QSize size, const QFont& font) const {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels; black also shows wherever the background picture does not
    // reach.
    image.fill(Qt::black);
    if (row < 0 || row >= model.List().Count()) {
        return image;
    }
    const TEventItem& item = model.List().At(row);
    QPainter p(&image);
    if (!background.isNull()) {
        p.drawImage(0, 0, background);
    }
    p.setFont(font);
    p.setPen(Qt::white);
    const int h = size.height();
    if (columns.numberWidth > 0) {
        p.drawText(QRect(columns.numberLeft, 0, columns.numberWidth, h), Qt::AlignCenter,
                   QString::number(row + 1));
    }
    // Starts as a key press; the cases below replace only what differs, so a key release changes
    // just the action picture.
    const QImage* device = &pictures.keyboard;
    const QImage* action = &pictures.down;
    switch (item.action) {
    case TEventAction::KeyDown:
        break;
    case TEventAction::KeyUp:
        action = &pictures.up;
        break;
    case TEventAction::Delay:
        device = &pictures.delay;
        action = &pictures.wait;
        break;
    case TEventAction::MouseDown:
        device = &pictures.mouse;
        break;
    case TEventAction::MouseUp:
        device = &pictures.mouse;
        action = &pictures.up;
        break;
    }
    DrawCentred(p, *device, columns.deviceLeft, columns.deviceWidth, h);
    DrawCentred(p, *action, columns.actionLeft, columns.actionWidth, h);
    const int textLeft = columns.keyLeft + KEY_TEXT_INDENT;
    if (columns.keyWidth > 0 && textLeft < size.width()) {
        // The text runs to the right edge of the row, not of the key column: a row 200 wide with
        // keyLeft 80 leaves 116 pixels from 84. Longer text ends in an ellipsis.
        const QRect textRect(textLeft, 0, size.width() - textLeft, h);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(item.text, Qt::ElideRight, textRect.width()));
    }
    // Painting has to end before Tint writes to the pixels directly. Tinting last colours
    // background, pictures and text alike.
    p.end();
    if (selected) {
        Tint(image);
    }
    return image;
}

void TEventRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->drawImage(option.rect.topLeft(),
                       RowImage(index.row(), selected, option.rect.size(), option.font));
}

TEventColumns ReadEventColumns(const TSkin& skin) {
    TEventColumns c;
    const TSkinButton* list = skin.FindButton(LIST);
    // Without the list element there is no origin for the columns, so they keep their defaults and
    // only the row height is set.
    if (list == nullptr) {
        c = TEventColumns{};
        c.rowHeight = DEFAULT_ROW_HEIGHT;
        return c;
    }
    const TSkinRect& r = list->elementRect;
    c.listRect = QRect(r.left, r.top, r.Width(), r.Height());
    // The number column also sets the row height; a height of 0 or less falls back to 16.
    if (const TSkinButton* number = skin.FindButton(LIST + QStringLiteral("_No"))) {
        c.rowHeight =
            number->elementRect.Height() > 0 ? number->elementRect.Height() : DEFAULT_ROW_HEIGHT;
    }
    ReadColumn(skin, QStringLiteral("_No"), r.left, c.numberLeft, c.numberWidth);
    ReadColumn(skin, QStringLiteral("_Device"), r.left, c.deviceLeft, c.deviceWidth);
    ReadColumn(skin, QStringLiteral("_Action"), r.left, c.actionLeft, c.actionWidth);
    ReadColumn(skin, QStringLiteral("_Key"), r.left, c.keyLeft, c.keyWidth);
    return c;
}

TEventPictures LoadEventPictures(const QString& skinFolder) {
    TEventPictures p;
    QImage* targets[] = {&p.keyboard, &p.mouse, &p.delay, &p.down, &p.up, &p.wait};
    // The folder and file name are joined as they are, so skinFolder must end with a separator. A
    // file that cannot be loaded gives a null picture, which DrawCentred skips.
    for (size_t i = 0; i < std::size(targets); ++i) {
        *targets[i] = QImage(skinFolder + PICTURE_FILES[i]).convertToFormat(QImage::Format_RGB32);
    }
    return p;
}

} // namespace kavix
