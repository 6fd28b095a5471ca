// SPDX-License-Identifier: MIT
#include "app/qt/ProgramIcon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The smallest image that covers `wanted`, else the largest.
int bestSize(const QSize& wanted) {
    const int extent = std::max(wanted.width(), wanted.height());
    const auto* fit =
        std::find_if(kSizes.begin(), kSizes.end(), [extent](int size) { return size >= extent; });
    return fit != kSizes.end() ? *fit : kSizes.back();
}

QImage decode(int size) {
    // Read as PNG by name: left to guess, the reader would load every image-format plugin to ask.
    QImageReader reader(QStringLiteral(":/icons/%1/pelmar-clock.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Images read ahead, each waiting for its one use.
std::mutex preloadedMutex;
std::map<int, QImage> preloaded;

QPixmap readImage(int size) {
    QImage image;
    {
        const std::lock_guard lock(preloadedMutex);
        if (const auto found = preloaded.find(size); found != preloaded.end()) {
            image = std::move(found->second);
            preloaded.erase(found);
        }
    }
    return QPixmap::fromImage(image.isNull() ? decode(size) : image);
}

class ProgramIconEngine final : public QIconEngine {
public:
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("PelmarProgramIcon"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({bestSize(size), size.width(), size.height()});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty())
            return {};
        QPixmap image = readImage(bestSize(size));
        const QSize fitted = actualSize(size, mode, state);
        if (image.size() != fitted)
            image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || image.isNull())
            return image;
        // The disabled or selected look as Qt draws it for any icon made of images.
        return QIcon(image).pixmap(fitted, mode, state);
    }

    // QIcon::paint hands over a rect of actualSize(), aligned where the icon goes.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
};

} // namespace

void preloadProgramIconImages() {
    Q_INIT_RESOURCE(resources);
    for (const int size : kSizes) {
        QImage image = decode(size);
        const std::lock_guard lock(preloadedMutex);
        preloaded.try_emplace(size, std::move(image));
    }
}

void dropPreloadedProgramIconImages() {
    const std::lock_guard lock(preloadedMutex);
    preloaded.clear();
}

QIcon ProgramIcon() {
    // The images are compiled into the toolkit's static library, and nothing there refers to
    // them: the linker would leave them out of the program, and every size would be empty.
    Q_INIT_RESOURCE(resources);
    return QIcon(new ProgramIconEngine);
}
