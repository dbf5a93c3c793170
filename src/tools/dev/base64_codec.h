#pragma once
#include "tools/dev/codec_common.h"

// Text to and from Base64 (UTF-8 bytes, standard alphabet, strict decoding).
class Base64CodecTool : public CodecScreen {
    Q_OBJECT
public:
    explicit Base64CodecTool(QWidget* parent = nullptr);
};
