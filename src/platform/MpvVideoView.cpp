/*
 * Builds the widget that MpvEngine::createVideoView returns: a black holder containing an OpenGL
 * view, or a software view on the offscreen and minimal platforms or when TOVIK_MPV_SOFTWARE is 1.
 * The GL view creates its mpv render context in initializeGL and renders into its framebuffer on
 * each paint. If GL is unusable or is a CPU rasteriser, it emits glFailed and the holder swaps in
 * a software view, which has mpv render into a QImage and paints it scaled to fit. Both views
 * report their creation, a ready context and their end to the engine, and both free their context
 * on the engine's releasing signal.
 */
#include "platform/MpvVideoView.h"
#include "platform/MpvEngine.h"
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QVBoxLayout>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

namespace {

// mpv resolves GL functions through this, using whatever context is current; during initializeGL
// that is the view's own context.
void* procAddress(void*, const char* name)
{
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

// Mesa's software rasterisers: GL there is emulated on the CPU, and libmpv's
// software renderer draws the same picture for a fraction of the cost (mpv's
// own window refuses such a context unless told otherwise).
bool softwareRasterizer(QOpenGLContext* gl)
{
    const auto* name = reinterpret_cast<const char*>(gl->functions()->glGetString(GL_RENDERER));
    // A null renderer string is read as empty and matches none of the names.
    const QByteArray renderer = QByteArray(name ? name : "").toLower();
    for (const char* known : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (renderer.contains(known)) return true;
    return false;
}

bool softwareOnly()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
           qEnvironmentVariableIntValue("TOVIK_MPV_SOFTWARE") == 1;
}

// Holds one view and swaps a failed GL view for a software one.
class ViewHolder : public QWidget {
public:
    ViewHolder(MpvEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        if (softwareOnly()) {
            layout->addWidget(new MpvSoftwareView(engine, this));
            return;
        }
        auto* gl = new MpvGlView(engine, this);
        layout->addWidget(gl);
        // Queued, so the failing view is removed after its initializeGL has returned rather than
        // from inside that call; the QPointer engine_ means no software view is added if the
        // engine is gone by then.
        connect(gl, &MpvGlView::glFailed, this, [this, gl] {
            gl->hide();
            gl->deleteLater();
            if (engine_) static_cast<QVBoxLayout*>(this->layout())->addWidget(new MpvSoftwareView(engine_, this));
        }, Qt::QueuedConnection);
    }

private:
    QPointer<MpvEngine> engine_;
};

}  // namespace

QWidget* MpvVideoView::create(MpvEngine* engine, QWidget* parent) { return new ViewHolder(engine, parent); }

MpvGlView::MpvGlView(MpvEngine* engine, QWidget* parent) : QOpenGLWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("videoView"));
    if (engine_) {
        // Counting the view makes open() wait until this view reports a render context.
        engine_->viewCreated();
        connect(engine_, &MpvEngine::releasing, this, &MpvGlView::freeContext);
    }
}

MpvGlView::~MpvGlView()
{
    freeContext();
    if (engine_) engine_->viewGone();
}

void MpvGlView::freeContext()
{
    if (!ctx_) return;
    // The render context owns GL objects: free it with our context current,
    // and always before the mpv handle goes.
    makeCurrent();
    mpv_render_context_free(ctx_);
    ctx_ = nullptr;
    doneCurrent();
}

void MpvGlView::initializeGL()
{
    // ctx_ prevents a second context if initializeGL runs again; the call also starts libmpv,
    // because the render context needs the handle.
    if (!engine_ || ctx_ || !engine_->start()) return;
    mpv_opengl_init_params gl{&procAddress, nullptr};
    const char* api = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // A missing or invalid context, a CPU rasteriser or a refused render context all end in
    // glFailed, which the holder answers with a software view.
    if (!context() || !context()->isValid() || softwareRasterizer(context()) ||
        mpv_render_context_create(&ctx_, engine_->handle(), params) < 0) {
        ctx_ = nullptr;
        emit glFailed();
        return;
    }
    // Called on mpv's threads: only queue a repaint.
    mpv_render_context_set_update_callback(
        ctx_,
        [](void* self) { QMetaObject::invokeMethod(static_cast<MpvGlView*>(self), qOverload<>(&QWidget::update), Qt::QueuedConnection); },
        this);
    engine_->renderContextReady();
}

void MpvGlView::paintGL()
{
    if (!ctx_) {
        // No render context yet, or it was freed on release: paint plain black.
        QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
        QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Sizes are in device pixels: a 640x360 widget at ratio 2 gives a 1280x720 target.
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * dpr), int(height() * dpr), 0};
    int flip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(ctx_, params);
}

MpvSoftwareView::MpvSoftwareView(MpvEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("videoView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!engine_) return;
    engine_->viewCreated();
    connect(engine_, &MpvEngine::releasing, this, &MpvSoftwareView::freeContext);
    // The engine may start later (on its first use): the render context follows.
    if (engine_->handle())
        createContext();
    else
        connect(engine_, &MpvEngine::started, this, &MpvSoftwareView::createContext);
}

void MpvSoftwareView::createContext()
{
    if (!engine_ || !engine_->handle() || ctx_) return;
    const char* api = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&ctx_, engine_->handle(), params) < 0) {
        ctx_ = nullptr;
        // A refused software context leaves the view without an engine: it no longer counts as a
        // view, so opens stop waiting for it, and it paints only black.
        engine_->viewGone();
        engine_ = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(
        ctx_,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvSoftwareView*>(self), &MpvSoftwareView::renderFrame, Qt::QueuedConnection);
        },
        this);
    engine_->renderContextReady();
}

MpvSoftwareView::~MpvSoftwareView()
{
    freeContext();
    if (engine_) engine_->viewGone();
}

void MpvSoftwareView::freeContext()
{
    if (!ctx_) return;
    mpv_render_context_free(ctx_);
    ctx_ = nullptr;
}

void MpvSoftwareView::renderFrame()
{
    // mpv also asks for updates for other reasons; a frame is rendered only when the flags report
    // a new one.
    if (!ctx_ || !(mpv_render_context_update(ctx_) & MPV_RENDER_UPDATE_FRAME)) return;
    const qreal dpr = devicePixelRatioF();
    // At least 16x16, so a collapsed widget still gets a valid buffer.
    const QSize size = (QSizeF(this->size()) * dpr).toSize().expandedTo(QSize(16, 16));
    // The image is reallocated only when the device size changes; mpv writes straight into its
    // bits using its stride.
    if (frame_.size() != size) frame_ = QImage(size, QImage::Format_RGB32);
    frame_.setDevicePixelRatio(dpr);
    int wh[2] = {size.width(), size.height()};
    size_t stride = size_t(frame_.bytesPerLine());
    // Format_RGB32 is B, G, R, 0xFF in memory on little-endian machines.
    const char* format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "bgr0" : "0rgb";
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, wh},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format)},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame_.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(ctx_, params);
    update();
    emit frameRendered();
}

void MpvSoftwareView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // mpv letterboxes inside the frame; a frame from an older size is fitted.
    if (!frame_.isNull()) {
        // Example: a 1280x720 frame at ratio 2 is 640x360 logical; in an 800x600 widget it scales
        // to 800x450 and is drawn 75 px from the top.
        QSizeF s = QSizeF(frame_.size()) / frame_.devicePixelRatio();
        s.scale(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.drawImage(target, frame_);
    }
}
