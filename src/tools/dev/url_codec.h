#pragma once
#include "tools/dev/codec_common.h"

// Text to and from percent-encoding, as a whole URL or as one component.
class UrlCodecTool : public CodecScreen {
    Q_OBJECT
public:
    explicit UrlCodecTool(QWidget* parent = nullptr);
};
