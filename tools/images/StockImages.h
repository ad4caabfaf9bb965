#pragma once
// The stock images' source: a text file of 16×16 pixel drawings, one
// character per pixel, with one palette for all of them.
//
//   # a comment
//   palette
//   . transparent
//   K 2B3440 outline
//   end
//   image sysAdmin
//   ................   (16 rows of 16 characters)
//
// A palette line is a character and either "transparent" or a colour as six
// hex digits (RRGGBB), then an optional name. Transparent pixels become white
// in the image and black in the mask; every other pixel is opaque.
#include <string>
#include <vector>

#include "core/clsImages.h"

namespace StockImages {

// The images in file order. Error 5 with the file name and line number for
// anything malformed: an unknown character, a short or long row, a key given
// twice, an image with the wrong number of rows.
std::vector<ImagePack::Image> Read(const std::string& path);

}  // namespace StockImages
