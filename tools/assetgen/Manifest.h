#pragma once

// The manifest format of the placeholder content. One entry per line:
//
//   picture "NAME" WxH COLOUR [OPTION ...]
//   sound   "NAME" SECONDS
//
// A line that starts with '#', and everything from a '#' followed by a blank,
// is a comment. NAME is the exact file name, blanks, brackets and sub-folders
// kept; it may hold one range, "{1..10}" or "{0,2,3,5}", which makes one entry
// per number. COLOUR is #rrggbb, #rrggbbaa or "clear" (fully transparent).
//
// Picture options, applied in the order written (pixel coordinates, origin at
// the top-left corner, x to the right, y down):
//   rect=X,Y,W,H[,COLOUR]          a filled box with a darker border
//   ellipse=X,Y,W,H[,COLOUR]       a filled ellipse inside that box
//   line=X0,Y0,X1,Y1,WIDTH[,COLOUR] a thick stroke
//   hole=X,Y,W,H                   an elliptic transparent cut
//   mark=X,Y                       a small target dot (a tool's working tip)
//   bg=COLOUR                      the ground under the shapes (default clear)
//   glow                           a soft round fade from COLOUR to clear
//   vary                           turns the hue by 33 degrees per range number
//   label="TEXT" | nolabel         the printed label (default: the file name)
//   labelbox=X,Y,W,H               where the label goes
//   ink=COLOUR                     the label's colour (default: black or white,
//                                  whichever reads on the colour under it)
// Without rect, ellipse or line the whole picture is filled with COLOUR and
// framed. The label goes into the label box, else into the first shape, else
// into the whole picture (the top band of a whole-window picture).

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Shape {
    enum class Kind { Rect, Ellipse, Line, Hole, Mark };
    Kind kind = Kind::Rect;
    int v[5] = {0, 0, 0, 0, 0};
    bool hasColour = false;
    Colour colour;
};

struct PictureSpec {
    int width = 0;
    int height = 0;
    Colour colour;
    bool clear = false;
    bool glow = false;
    bool hasGround = false;
    Colour ground;
    std::vector<Shape> shapes;
    bool label = true;
    std::string labelText;  // the file name's stem unless given
    bool hasInk = false;
    Colour ink;
    bool hasLabelBox = false;
    int labelBox[4] = {0, 0, 0, 0};
};

struct Entry {
    enum class Kind { Picture, Sound };
    Kind kind = Kind::Picture;
    std::string name;
    std::string file;  // the manifest, for messages
    int line = 0;
    PictureSpec picture;
    double seconds = 0.0;
};

// Appends the entries of one manifest's text. On a bad line returns false with
// "FILE:LINE: reason" in error; entries already appended stay.
bool parseManifest(const std::string& file, const std::string& text, std::vector<Entry>& out,
                   std::string& error);

// Reads and parses every manifest, then rejects a name made twice.
bool loadManifests(const std::vector<std::string>& files, std::vector<Entry>& out,
                   std::string& error);

}  // namespace assetgen
