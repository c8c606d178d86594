// The message list as it is drawn: a selected entry stays readable.
#include "tidy/MessageList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace mf;

namespace {

// Brightness from 0 to 255 with green weighing most, as the eye sees it. The weights add up to
// 1000, so white gives 255 and black 0 in whole numbers.
int lightness(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

} // namespace

class TestMessageList : public QObject
{
    Q_OBJECT

private slots:
    void idIsShownQuietly_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("toolTip");
        // The id adds a second line to the tooltip; without one the tooltip is the message alone,
        // with no empty "Message kind" line.
        QTest::newRow("with an id") << "MISSING_ATTRIBUTE"
                                    << "line 3 column 1 - Warning: <img> lacks \"alt\" attribute\nMessage kind: MISSING_ATTRIBUTE";
        QTest::newRow("without") << "" << "line 3 column 1 - Warning: <img> lacks \"alt\" attribute";
    }

    // The list reads as tidy's message; its id is in the tooltip only.
    void idIsShownQuietly()
    {
        QFETCH(QString, id);
        QFETCH(QString, toolTip);
        MessageListModel model;
        model.append({{QStringLiteral("line 3 column 1 - Warning: <img> lacks \"alt\" attribute"), mkWarning, id}});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("line 3 column 1 - Warning: <img> lacks \"alt\" attribute"));
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), toolTip);
        QCOMPARE(row.data(MessageListModel::IdRole).toString(), id);
    }

    void selectedEntryIsReadable_data()
    {
        QTest::addColumn<bool>("focused");
        // A view can draw its selection in other colours when it has no focus, so readable text in
        // one state says nothing about the other.
        QTest::newRow("list focused") << true;
        QTest::newRow("focus elsewhere") << false;
    }

    // The selected row's text stands out from the row's own background.
    void selectedEntryIsReadable()
    {
        QFETCH(bool, focused);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The line edit is there to take the focus away from the list in the second row.
        auto *other = new QLineEdit(&window);
        auto *list = new MessageList(&window);
        layout->addWidget(other);
        layout->addWidget(list);
        window.resize(500, 200);
        list->messages()->append({{QStringLiteral("line 12 column 1 - Warning: WWWWWWWWWWWWWWWW"), mkWarning},
                                  {QStringLiteral("line 13 column 1 - Warning: MMMMMMMMMMMMMMMM"), mkWarning}});
        window.show();
        QApplication::setActiveWindow(&window);
        // A widget has the focus only while its window is active, so the hasFocus() check below
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        (focused ? static_cast<QWidget *>(list) : other)->setFocus();
        list->setCurrentIndex(list->messages()->index(0));
        QVERIFY(list->selectionModel()->isSelected(list->messages()->index(0)));
        QCOMPARE(list->hasFocus(), focused);

        const QImage image = list->viewport()->grab().toImage();
        // The grabbed image is in device pixels while visualRect() is in logical ones. At a scale
        // of 2 the text starting at x = 24 is found at pixel 48.
        const qreal scale = image.devicePixelRatio();
        // Gives the pixels of the text area and one background pixel, taken 3 from the right edge,
        // beyond the end of the short text.
        auto rowPixels = [&](int row) {
            const QRect r = list->visualRect(list->messages()->index(row));
            QList<QRgb> pixels;
            // The text, right of the icon.
            for (int y = r.top() + 1; y < r.bottom() - 1; ++y)
                for (int x = r.left() + 24; x < r.left() + 300; ++x)
                    pixels << image.pixel(int(x * scale), int(y * scale));
            return std::make_pair(pixels, image.pixel(int((r.right() - 3) * scale), int(r.center().y() * scale)));
        };
        const auto [selected, selectedBack] = rowPixels(0);
        const QRgb plainBack = rowPixels(1).second;
        // The largest difference counts, not the average: most sampled pixels are background or
        // softened letter edges, and the letter strokes are what must stand out.
        int contrast = 0;
        for (QRgb p : selected)
            contrast = qMax(contrast, qAbs(lightness(p) - lightness(selectedBack)));
        QVERIFY2(contrast > 100, qPrintable(QStringLiteral("text against its background: %1").arg(contrast)));
        // and the selection shows
        QVERIFY(selectedBack != plainBack);
    }
};

// Widgets need a full application object, unlike the other tests of this folder that run without a
// GUI.
QTEST_MAIN(TestMessageList)
#include "tst_messagelist.moc"
