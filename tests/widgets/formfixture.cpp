#include "formfixture.h"

#include "dock/dock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace memlet::testing {

FormFixture::FormFixture() : doubles_(makeTestPlatform(dir_.path())) {}

FormFixture::~FormFixture() { stop(); }

TForm1& FormFixture::start(const QStringList& arguments, bool show) {
    form_ = std::make_unique<TForm1>(doubles_.platform, arguments);
    form_->FormCreate();
    if (show) {
        form_->show();
        settle();
    }
    return *form_;
}

void FormFixture::slideIn() {
    Dock& dock = form_->dock();
    dock.TogglePanel(dock.PanelShown);
    settle();
}

void FormFixture::stop() {
    if (!form_) return;
    form_->FormDestroy();
    form_.reset();
    MemoryInstanceLock::releaseAll();
    settle();
}

QByteArray FormFixture::readFile(const QString& relative) const {
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void FormFixture::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

bool FormFixture::exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

void FormFixture::settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace memlet::testing
