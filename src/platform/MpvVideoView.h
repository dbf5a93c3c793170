#pragma once
#include <QImage>
#include <QOpenGLWidget>
#include <QPointer>

class MpvEngine;
struct mpv_render_context;

// The picture of an MpvEngine, fitted inside the view with its aspect kept on
// black. create() gives an OpenGL view, or a software-rendering one where no
// GL context can be had (offscreen platform, TOVIK_MPV_SOFTWARE=1); a GL view
// whose GL set-up fails, or whose GL is a software rasteriser (Mesa's
// llvmpipe, say), replaces itself with a software one.
namespace MpvVideoView {
QWidget* create(MpvEngine* engine, QWidget* parent);
}

class MpvGlView : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvGlView(MpvEngine* engine, QWidget* parent);
    ~MpvGlView() override;

signals:
    void glFailed();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void freeContext();
    QPointer<MpvEngine> engine_;
    mpv_render_context* ctx_ = nullptr;
};

class MpvSoftwareView : public QWidget {
    Q_OBJECT
public:
    MpvSoftwareView(MpvEngine* engine, QWidget* parent);
    ~MpvSoftwareView() override;
    // The last rendered frame (tests).
    QImage frame() const { return frame_; }

signals:
    void frameRendered();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void createContext();
    void renderFrame();
    void freeContext();
    QPointer<MpvEngine> engine_;
    mpv_render_context* ctx_ = nullptr;
    QImage frame_;
};
