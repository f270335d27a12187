// Recording must not make the program lag: the cost of one key event through the input filter
// while recording, and the time to draw a full event list.
#include "macro/EventList.h"
#include "macro/MacroEntry.h"
#include "macro/MacroRecorder.h"
#include "macro/window/EventListView.h"
#include "macro/window/RecordingFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

constexpr uint32_t XKB_OFFSET = 8;
constexpr int ROW_HEIGHT = 18;

// The event list the recorder fills: the list model the macro window shows.
class TModelSink : public TRecordSink {
public:
    int EventCount() const override { return model.List().Count(); }
    bool AddEvent(int index, const TEventItem& item, bool) override {
        return model.Add(index, item);
    }
    void MarkEvent(int) override {}
    void ListFull() override {}
    TEventListModel model;
};

// One key event (a press or a release, alternating over the letter keys) from the platform
// through the application's filter into a recorded event, with recorded delays.
void BM_RecordingFilterPerKeyEvent(benchmark::State& state) {
    TModelSink sink;
    TMacroRecorder recorder(sink);
    TButtonEntry settings;
    InitAssignmentEntry(settings);
    recorder.recording = true;
    TRecordingFilter filter;
    filter.onKey = [&](uint32_t vk, uint32_t scan, uint32_t flags, uint32_t time) {
        return recorder.HandleKey(vk, scan, flags, time, true, false, settings);
    };
    filter.SetKeyboard(true);
    QWidget target;
    uint32_t time = 0;
    uint32_t key = 16;
    int64_t recorded = 0;
    bool down = true;
    for (auto _ : state) {
        if (sink.model.List().Count() >= TEventList::CAPACITY - 3) {
            state.PauseTiming();
            recorded += sink.model.List().Count();
            sink.model.Reset(TEventList());
            state.ResumeTiming();
        }
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown,
                        Qt::NoModifier, key + XKB_OFFSET, key, 0);
        event.setTimestamp(time += 40);
        QApplication::sendEvent(&target, &event);
        if (!down) {
            key = key == 50 ? 16 : key + 1;
        }
        down = !down;
    }
    filter.SetKeyboard(false);
    recorded += sink.model.List().Count();
    state.counters["recorded"] = benchmark::Counter(static_cast<double>(recorded));
}
BENCHMARK(BM_RecordingFilterPerKeyEvent)->Unit(benchmark::kMicrosecond);

// Drawing all 125 rows of a full event list: numbers, pictures, texts and the tint of the
// selected rows.
void BM_EventListRedrawFull(benchmark::State& state) {
    QListView view;
    auto* model = new TEventListModel(&view);
    auto* delegate = new TEventRowDelegate(*model, &view);
    view.setModel(model);
    view.setItemDelegate(delegate);
    view.setUniformItemSizes(true);
    view.setFrameShape(QFrame::NoFrame);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR "/skins/");
    delegate->pictures = LoadEventPictures(skins);
    if (delegate->pictures.keyboard.isNull()) {
        state.SkipWithError("the generated skins are missing; build kavix_skins first");
        return;
    }
    delegate->columns = {ROW_HEIGHT, 0, 30, 30, 48, 78, 48, 126, 96, QRect(0, 0, 222, 270)};
    delegate->background = QImage(222, ROW_HEIGHT, QImage::Format_RGB32);
    delegate->background.fill(QColor(24, 24, 28));
    TEventList list;
    for (int i = 0; i < TEventList::CAPACITY; ++i) {
        list.Add(-1, i % 3 == 2 ? DelayItem(i * 7)
                                : KeyItem(QStringLiteral("Volume+"), i % 3 == 0 ? 0x10E9 : 0x50E9));
    }
    model->Reset(list);
    view.resize(222, ROW_HEIGHT * TEventList::CAPACITY);
    view.selectionModel()->select(model->index(10), QItemSelectionModel::Select);
    view.selectionModel()->select(model->index(60), QItemSelectionModel::Select);
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_EventListRedrawFull)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
