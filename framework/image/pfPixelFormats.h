// The twelve pixel formats of host images, numbered 1 to 12 in the one order
// in which every template over the pixel format is instantiated and every
// per-format table is laid out: 16-bit before 8-bit, with transparency
// before without, then 1, 2, 3 colour planes.
#ifndef FRAMEWORK_PFPIXELFORMATS_H
#define FRAMEWORK_PFPIXELFORMATS_H

#include "DynamicRgbA.h"

#include <type_traits>

template <class T, int A, int C>
struct pfPixelFormat {
    typedef T Component;
    static constexpr int kMax = std::is_same<T, unsigned short>::value ? 32768 : 255;
    static constexpr int kAlpha = A;
    static constexpr int kColours = C;
    typedef DynamicRgbA<0, T, A, C, 0, kMax> Image;
    typedef DynamicRgbA<0, T, 0, 1, 0, kMax> Mask;
};

typedef pfPixelFormat<unsigned short, 1, 1> pfPixelFormat1;
typedef pfPixelFormat<unsigned short, 1, 2> pfPixelFormat2;
typedef pfPixelFormat<unsigned short, 1, 3> pfPixelFormat3;
typedef pfPixelFormat<unsigned short, 0, 1> pfPixelFormat4;
typedef pfPixelFormat<unsigned short, 0, 2> pfPixelFormat5;
typedef pfPixelFormat<unsigned short, 0, 3> pfPixelFormat6;
typedef pfPixelFormat<unsigned char, 1, 1> pfPixelFormat7;
typedef pfPixelFormat<unsigned char, 1, 2> pfPixelFormat8;
typedef pfPixelFormat<unsigned char, 1, 3> pfPixelFormat9;
typedef pfPixelFormat<unsigned char, 0, 1> pfPixelFormat10;
typedef pfPixelFormat<unsigned char, 0, 2> pfPixelFormat11;
typedef pfPixelFormat<unsigned char, 0, 3> pfPixelFormat12;

// X(number, component type, transparency, colours, full scale) once per
// format, in format order: explicit instantiations and per-format tables are
// written with it so that no format is forgotten or reordered.
#define PF_FOR_EACH_PIXEL_FORMAT(X)       \
    X(1, unsigned short, 1, 1, 32768)     \
    X(2, unsigned short, 1, 2, 32768)     \
    X(3, unsigned short, 1, 3, 32768)     \
    X(4, unsigned short, 0, 1, 32768)     \
    X(5, unsigned short, 0, 2, 32768)     \
    X(6, unsigned short, 0, 3, 32768)     \
    X(7, unsigned char, 1, 1, 255)        \
    X(8, unsigned char, 1, 2, 255)        \
    X(9, unsigned char, 1, 3, 255)        \
    X(10, unsigned char, 0, 1, 255)       \
    X(11, unsigned char, 0, 2, 255)       \
    X(12, unsigned char, 0, 3, 255)

#endif
