#pragma once

#include "macro/EventList.h"

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>
#include <array>

namespace kavix {

class TSkin;

// Where the event list's four columns lie, from the skin's column elements, relative to the
// list's left edge.
struct TEventColumns {
    int rowHeight = 16;
    int numberLeft = 0, numberWidth = 0;
    int deviceLeft = 0, deviceWidth = 0;
    int actionLeft = 0, actionWidth = 0;
    int keyLeft = 0, keyWidth = 0;
    QRect listRect; // the list element in the skin
};

// The pictures of the device and action columns.
struct TEventPictures {
    QImage keyboard, mouse, delay; // devices
    QImage down, up, wait;         // actions
};

// The event list as a Qt model: one row per item.
class TEventListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const TEventList& List() const { return list; }
    bool Add(int index, const TEventItem& item);
    void Replace(int index, const TEventItem& item);
    void Remove(int index);
    void Swap(int a, int b);
    void Reset(const TEventList& items);

private:
    TEventList list;
};

// Draws a row: number, device picture, action picture and key text over the skin's background
// strip, tinted when selected.
class TEventRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TEventRowDelegate(const TEventListModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row drawn into an image of the row's size; what paint shows.
    QImage RowImage(int row, bool selected, QSize size, const QFont& font) const;

    TEventColumns columns;
    TEventPictures pictures;
    QImage background; // the skin strip below the list's top, one row high

private:
    const TEventListModel& model;
};

// Reads the column geometry from the skin.
TEventColumns ReadEventColumns(const TSkin& skin);
// Reads the column pictures from the skin folder (missing ones stay empty).
TEventPictures LoadEventPictures(const QString& skinFolder);

} // namespace kavix
