// The icon-card view's frame, template, cards, layout, selection and input.
// Sections: life and saved properties; frame and template; cards; layout
// and scrolling; selection and sorting; mouse; keyboard.
#include "controls/wdIcons.h"

#include <algorithm>
#include <iterator>

#include "controls/ListScrollRule.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// Only a left-button double-click raises IconDblClicked in HitTest; presses with any other button
// still raise IconMouseDown.
constexpr int16_t kLeftButton = 1;
constexpr int16_t kEnterChar = 13;
constexpr int16_t kSpaceChar = 32;
// Used as the constructor's border and as the default in ReadProperties and WriteProperties, so a
// border equal to it is read back unchanged.
constexpr int16_t kDefaultBorder = forms::vbBorderSingle;

// These are AddCellLine's DrawStyle values: kAllSides draws the top, left, bottom and right sides
// in turn, and any other value outside 1..4 draws nothing.
enum LineStyle : int32_t { kAllSides = 0, kLeftSide = 1, kTopSide = 2, kRightSide = 3, kBottomSide = 4 };

// Rounds halves to even, so mouse coordinates of 2.5 and 3.5 become 2 and 4 before they are
// compared with card edges.
int32_t Whole(float v) { return static_cast<int32_t>(vb::RoundHalfEven(v)); }
// Trimmed and upper-cased: the form in which cell keys and card keys are compared, so " abc" and
// "ABC" name the same key.
std::string Folded(const std::string& s) { return vb::UCase(vb::Trim(s)); }

}  // namespace

// ---- life and saved properties ------------------------------------------------------------------------

wdIcons::wdIcons(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    // Pixels, so card sizes, gaps, mouse coordinates and the client rectangle from GetClientRect
    // are all in one unit.
    ScaleMode(forms::vbPixels);
    forms::UserControl::BackColor(forms::vbWindowBackground);
    forms::UserControl::ForeColor(forms::vbWindowText);
    forms::UserControl::BorderStyle(kDefaultBorder);
    // The system colours are translated once here into the values the surfaces draw with.
    background_ = modBase::TranslateColor(forms::vbWindowBackground);
    highlightColor_ = modBase::TranslateColor(forms::vbHighlight);
    highlightTextColor_ = modBase::TranslateColor(forms::vbHighlightText);
    inactiveColor_ = modBase::TranslateColor(forms::vbButtonFace);
    inactiveTextColor_ = modBase::TranslateColor(forms::vbButtonText);
}

// Releases the cards, surfaces, scroll bar link and image library when the control object goes
// away.
wdIcons::~wdIcons() { UserControl_Terminate(); }

void wdIcons::UserControl_Initialize() {
    IconScroll = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    // Scroll changes repaint only while either bar is enabled.
    scrollSink_->On(dispid::Change, [this] {
        if (IconScroll && (IconScroll->Enabled(sbHorz) || IconScroll->Enabled(sbVert))) PaintAll();
    });
    scrollEvents_ = com::EventConnection::Connect(IconScroll.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    // The scroll bar is attached to the control's own window, so the window handle must exist by
    // Initialize.
    IconScroll->Create(hWnd());
    // Both bars start hidden and disabled; SetIconFrame later shows the one for the flow.
    for (auto bar : {sbHorz, sbVert}) {
        IconScroll->Visible(bar, kFalse);
        IconScroll->Enabled(bar, kFalse);
    }
}

void wdIcons::UserControl_InitProperties() {
    forms::UserControl::Font(Ambient().Font());
    // Only the size is copied into font_; its style flags stay as they were.
    font_.size = Font().Size();
}

void wdIcons::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    // Each default here matches the one WriteProperties passes, so a property left at its default
    // reads back as that default.
    autoRefresh_ = PropBag.ReadProperty("AutoRefresh", true).ToBool();
    forms::UserControl::BorderStyle(PropBag.ReadProperty("BorderStyle", kDefaultBorder).ToInteger());
    hideSelection_ = PropBag.ReadProperty("HideSelection", false).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    // font_ is the style NewCell gives each new card cell; cells made earlier keep their own.
    font_ = {Font().Size(), Font().Bold(), Font().Italic(), Font().Underline(), Font().Strikethrough()};
}

void wdIcons::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("BorderStyle", BorderStyle(), kDefaultBorder);
    PropBag.WriteProperty("HideSelection", hideSelection_, false);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

// The card the focus marks is the one keys act on: taking the focus with no
// current card makes that card current, as an arrow key would. The owner's
// GotFocus, raised right after this, may make a card of its own choosing
// current (one it remembered): the view picks only once those handlers
// have run, by a handler of its own added behind them for this once.
void wdIcons::UserControl_EnterFocus() {
    focused_ = true;
    PaintAll();
    // Leaves when a card is already current or a pick is already waiting, so repeated focus
    // entries queue at most one handler.
    if (current_ != 0 || pickOnFocus_ != 0) return;
    pickOnFocus_ = GotFocus.Connect([this] {
        // The handler removes itself first, so it runs for this one GotFocus only.
        GotFocus.Disconnect(pickOnFocus_);
        pickOnFocus_ = 0;
        // Both are checked again because the owner's handlers may have picked a card or moved the
        // focus away.
        if (focused_ && current_ == 0) PickFocusCard();
    });
}

void wdIcons::UserControl_ExitFocus() {
    // focused_ is cleared before the repaint so the paint sees the view as unfocused.
    focused_ = false;
    PaintAll();
}

void wdIcons::UserControl_Terminate() {
    // Cards and cells go first and IndexChanged follows, the same order DeleteIcon and SortIcons
    // keep after changing the cards.
    cards_.clear();
    cells_.clear();
    IndexChanged();
    template_.clear();
    ReleaseSurfaces();
    frameSet_ = false;
    images_.reset();
    // The event link is cut before the sink and the scroll bar are released, so no Change reaches
    // a half-released view.
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    IconScroll.Reset();
}

// ---- properties ----------------------------------------------------------------------------------------

void wdIcons::AutoRefresh(bool value) {
    autoRefresh_ = value;
    // The image cache is valid only while AutoRefresh stays off (see ImagePosition), so any switch
    // drops it.
    imagePositions_.clear();
    PropertyChanged("AutoRefresh");
    // Switching on lays out the cards added meanwhile and repaints.
    if (value) Resize();
}

void wdIcons::BorderStyle(int16_t value) {
    forms::UserControl::BorderStyle(value);
    PropertyChanged("BorderStyle");
    // A new border changes the client size, so the layout is redone.
    if (autoRefresh_) Resize();
}

void wdIcons::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    // Only cells made from now on take this style; existing cells keep theirs.
    font_ = {value.Size(), value.Bold(), value.Italic(), value.Underline(), value.Strikethrough()};
    PropertyChanged("Font");
    if (autoRefresh_) PaintAll();
}

void wdIcons::HideSelection(bool value) {
    hideSelection_ = value;
    PropertyChanged("HideSelection");
    if (autoRefresh_) PaintAll();
}

// Drawn at once, not at the next paint: what Refresh is asked for.
void wdIcons::Refresh() {
    Resize();
    // Resize queues the repaint; UpdateWindow draws it before returning.
    win::UpdateWindow(hWnd());
}

// ---- frame and template ---------------------------------------------------------------------------------

void wdIcons::ReleaseSurfaces() {
    templateSurface_.Reset();
    workSurface_.Reset();
}

void wdIcons::SetIconFrame(int32_t Width, int32_t Height, int32_t GapSpace, int32_t Direction) {
    // A new frame drops all cards, cells and the template, since every cell's place is relative to
    // the old frame.
    if (frameSet_) ClearSet();
    // A zero width or height leaves no frame set, so AddCell and AddIcon then do nothing.
    if (Width == 0 || Height == 0) return;
    width_ = Width;
    height_ = Height;
    gap_ = GapSpace;
    direction_ = Direction;
    if (IconScroll) {
        // One bar per flow; its small step is one card plus a gap, e.g. height 80 and gap 4 step
        // 84 pixels.
        const bool vertical = VerticalFlow();
        IconScroll->Orientation(vertical ? sbVertical : sbHorizontal);
        IconScroll->SmallChange(vertical ? sbVert : sbHorz, vertical ? Height + GapSpace : Width + GapSpace);
        IconScroll->Visible(vertical ? sbHorz : sbVert, kFalse);
        IconScroll->Visible(vertical ? sbVert : sbHorz, kTrue);
    }
    // A surface is one card with a gap on every side: width 100 and gap 4 give 108.
    const int32_t w = Width + 2 * GapSpace;
    const int32_t h = Height + 2 * GapSpace;
    templateSurface_ = New<_clsDC>();
    // The template surface holds the cell backgrounds and lines drawn by AddCell and AddCellLine.
    if (templateSurface_->SetupDC(hDC(), w, h)) templateSurface_->Backcolor(background_);
    workSurface_ = New<_clsDC>();
    // Whether the frame counts as set follows the work surface's setup alone.
    frameSet_ = workSurface_->SetupDC(hDC(), w, h) != kFalse;
    if (!frameSet_) return;
    workSurface_->Backcolor(background_);
    lastTextColour_ = -1;
    GiveWorkSurfaceFont();
    if (autoRefresh_) Resize();
}

void wdIcons::AddCell(const std::string& CellKey, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                      std::optional<int32_t> BackColor, std::optional<int32_t> ForeColor, int16_t Alignment,
                      bool Highlight) {
    // Cells can be added only once SetIconFrame has succeeded.
    if (!frameSet_) return;
    TemplateCell c{CellKey,
                   Left,
                   Top,
                   Right,
                   Bottom,
                   modBase::TranslateColor(BackColor.value_or(forms::vbWindowBackground)),
                   modBase::TranslateColor(ForeColor.value_or(forms::vbWindowText)),
                   Alignment,
                   Highlight};
    template_.push_back(c);
    // Cells are drawn one gap in from the surface's corner, matching the gap border; a negative
    // gap shifts nothing.
    const int32_t shift = gap_ > 0 ? gap_ : 0;
    templateSurface_->DrawFill(Left + shift, Top + shift, Right - Left, Bottom - Top, c.backColor);
    // With no cards the template change is all; otherwise every card needs a cell for the new
    // template cell.
    if (cards_.empty()) return;
    // The cards' cells are laid out one card after another: each card
    // gains its new cell at the end of its own.
    const size_t before = template_.size() - 1;
    std::deque<CardCell> cells;
    for (size_t card = 0; card < cards_.size(); ++card) {
        // cells_ is flat: card k's cell j is at (k-1)*cells-per-card + j-1. With 3 cells, card 2's
        // old cells 3..5 move to 4..6 and its new cell lands at 7.
        for (size_t cell = 0; cell < before; ++cell) cells.push_back(std::move(cells_[card * before + cell]));
        cells.push_back(NewCell());
    }
    cells_ = std::move(cells);
}

void wdIcons::AddCellLine(const std::string& CellKey, int32_t Color, int32_t DrawStyle) {
    const int32_t i = FindCell(CellKey);
    // An unknown cell key or a missing template surface draws nothing.
    if (i == 0 || !templateSurface_) return;
    const TemplateCell& c = template_[static_cast<size_t>(i - 1)];
    const int32_t shift = gap_ > 0 ? gap_ : 0;
    // Right and bottom are exclusive: a cell from 0 to 10 gets its right side at x 9, plus the gap
    // shift.
    const int32_t l = c.left + shift, t = c.top + shift, r = c.right + shift, b = c.bottom + shift;
    auto& s = *templateSurface_;
    const auto side = [&](int32_t style) {
        switch (style) {
            case kLeftSide: s.DrawLine(l, t, l, b - 1, Color, 1); break;
            case kTopSide: s.DrawLine(l, t, r - 1, t, Color, 1); break;
            case kRightSide: s.DrawLine(r - 1, t, r - 1, b - 1, Color, 1); break;
            case kBottomSide: s.DrawLine(l, b - 1, r - 1, b - 1, Color, 1); break;
            default: break;
        }
    };
    if (DrawStyle == kAllSides) {
        for (int32_t style : {kTopSide, kLeftSide, kBottomSide, kRightSide}) side(style);
    } else {
        side(DrawStyle);
    }
}

int32_t wdIcons::FindCell(const std::string& CellKey) const {
    // Returns the first 1-based template position with the same folded key, or 0 when none
    // matches.
    const std::string wanted = Folded(CellKey);
    for (size_t i = 0; i < template_.size(); ++i)
        if (Folded(template_[i].key) == wanted) return static_cast<int32_t>(i + 1);
    return 0;
}

// ---- cards ---------------------------------------------------------------------------------------------------

wdIcons::CardCell wdIcons::NewCell() const {
    CardCell c;
    // A new cell copies the style held in font_ when it is made.
    c.textSize = font_.size;
    c.bold = font_.bold;
    c.italic = font_.italic;
    c.underline = font_.underline;
    c.strike = font_.strike;
    return c;
}

int32_t wdIcons::FoldedPosition(const std::string& folded) const {
    // The folded-key index is rebuilt from the cards only when first needed after a change,
    // holding 1-based positions.
    if (indexStale_) {
        keyIndex_.clear();
        for (size_t i = 0; i < cards_.size(); ++i)
            keyIndex_.emplace(Folded(cards_[i].key), static_cast<int32_t>(i + 1));
        indexStale_ = false;
    }
    const auto found = keyIndex_.find(folded);
    // 0 means no card has this folded key.
    return found == keyIndex_.end() ? 0 : found->second;
}

bool wdIcons::KeyExist(const std::string& Key) const { return FoldedPosition(Folded(Key)) > 0; }

// Keys are unique in their folded form, so the one card that could match
// exactly is the one with the same folded key.
int32_t wdIcons::FindExact(const std::string& Key) const {
    // An owner fills a card right after adding it: the last card first.
    if (!cards_.empty() && cards_.back().key == Key) return IconCount();
    // Folded lookup, then an exact compare: "abc" finds no card keyed "ABC", though
    // KeyExist("abc") is true.
    const int32_t i = FoldedPosition(Folded(Key));
    return i > 0 && cards_[static_cast<size_t>(i - 1)].key == Key ? i : 0;
}

// While the owner fills the view (AutoRefresh off) nothing can change the
// library between two calls, so each key is looked up there once per fill.
int32_t wdIcons::ImagePosition(const std::string& Image) {
    // With AutoRefresh on, the library is asked every time.
    if (autoRefresh_) return images_->ReturnIndex(Image);
    const auto known = imagePositions_.find(Image);
    if (known != imagePositions_.end()) return known->second;
    const int32_t position = images_->ReturnIndex(Image);
    // Every answer is cached, a 0 for an unknown name included, until AutoRefresh changes.
    imagePositions_.emplace(Image, position);
    return position;
}

int32_t wdIcons::Resolve(const vb::Variant& KeyIndex) const {
    // Numbers and numeric strings are positions, so a card keyed "12" is reached through Resolve
    // as card 12, not by its key.
    if (vb::IsNumeric(KeyIndex)) {
        const double v = KeyIndex.IsString() ? vb::Val(KeyIndex.ToString()) : KeyIndex.ToDouble();
        // Range is checked before rounding: 0.6 gives 0, and 2.5 rounds to card 2.
        if (v < 1 || v > IconCount()) return 0;
        return static_cast<int32_t>(vb::RoundHalfEven(v));
    }
    return FindExact(KeyIndex.Text());
}

int32_t wdIcons::ImageKeyNumber(const std::string& Image) {
    // imageKeys_ holds distinct names and each cell stores a 1-based number into it; an unseen
    // name is appended and gets the next number.
    for (size_t i = imageKeys_.size(); i > 0; --i)
        if (imageKeys_[i - 1] == Image) return static_cast<int32_t>(i);
    imageKeys_.push_back(Image);
    return static_cast<int32_t>(imageKeys_.size());
}

void wdIcons::AddIcon(const std::string& Key) {
    if (!frameSet_) return;
    // A key whose folded form is already in use is ignored without notice; the key is stored
    // trimmed.
    std::string folded = Folded(Key);
    if (FoldedPosition(folded) > 0) return;
    cards_.push_back(Card{vb::Trim(Key), {}});
    // Each card gets one cell per template cell, appended at the end in card order.
    cells_.insert(cells_.end(), template_.size(), NewCell());
    // The index is kept up to date in place; a stale index is rebuilt later and includes this card
    // anyway.
    if (!indexStale_) keyIndex_.emplace(std::move(folded), IconCount());
}

void wdIcons::FormatCell(const std::string& IconKey, const std::string& CellKey, std::optional<std::string> Text,
                         std::optional<std::string> Image, std::optional<double> TextSize, std::optional<bool> TextBold,
                         std::optional<bool> TextItalic, std::optional<bool> TextUnderline,
                         std::optional<bool> TextStrike) {
    // The card key is trimmed and must match exactly; the cell key matches in folded form.
    const int32_t card = FindExact(vb::Trim(IconKey));
    const int32_t cell = FindCell(CellKey);
    if (card == 0 || cell == 0) return;
    CardCell& c = CellOf(card, cell);
    // Each argument given changes just its field; the ones left out keep the cell as it was.
    if (Text) c.text = vb::Trim(*Text);
    if (Image && images_) {
        const int32_t position = ImagePosition(*Image);
        // A name the library doesn't know leaves the cell's previous image.
        if (position > 0) {
            c.imagePosition = position;
            c.imageKey = ImageKeyNumber(*Image);
        }
    }
    if (TextSize) c.textSize = *TextSize;
    if (TextBold) c.bold = *TextBold;
    if (TextItalic) c.italic = *TextItalic;
    if (TextUnderline) c.underline = *TextUnderline;
    if (TextStrike) c.strike = *TextStrike;
}

// Deleting another card keeps the current card current (its index follows
// it), so the selection mark never jumps to a neighbour unannounced.
void wdIcons::DeleteIcon(const vb::Variant& KeyIndex) {
    const int32_t i = Resolve(KeyIndex);
    if (i == 0) return;
    // Removing the last card is a full Clear: current card, lines and index reset.
    if (IconCount() == 1) return Clear();
    cards_.erase(cards_.begin() + (i - 1));
    // Removes the card's block of cells, one per template cell.
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i - 1) * template_.size());
    cells_.erase(first, first + static_cast<std::ptrdiff_t>(template_.size()));
    IndexChanged();
    listscroll::PassOver([&] { Layout(); });
    if (i == current_) {
        // The card that slid into the deleted place becomes current and is announced; deleting
        // current card 5 of 5 makes card 4 current.
        current_ = std::min(current_, IconCount());
        BringIntoView(current_);
        IconSelected.Raise(IconKey(current_));
    } else {
        // Cards after the deleted one move back one, and the current index follows its card.
        if (i < current_) --current_;
        if (autoRefresh_) PaintAll();
    }
}

void wdIcons::Clear() {
    // The frame and template stay; only cards, their cells and image names go.
    current_ = currentColumn_ = currentRow_ = 0;
    columns_ = rows_ = 0;
    cards_.clear();
    cells_.clear();
    imageKeys_.clear();
    keyIndex_.clear();
    // An empty index is already right for no cards, so it is not marked stale.
    indexStale_ = false;
    if (autoRefresh_) Resize();
}

void wdIcons::ClearSet() {
    // After ClearSet the view needs SetIconFrame again before it takes cells or cards.
    Clear();
    template_.clear();
    ReleaseSurfaces();
    frameSet_ = false;
}

std::string wdIcons::IconTag(const vb::Variant& KeyIndex) const {
    const int32_t i = Resolve(KeyIndex);
    // An unknown key or position gives an empty tag, as the other getters give empty values.
    return i > 0 ? cards_[static_cast<size_t>(i - 1)].tag : std::string();
}

void wdIcons::IconTag(const vb::Variant& KeyIndex, const std::string& NewTag) {
    const int32_t i = Resolve(KeyIndex);
    if (i > 0) cards_[static_cast<size_t>(i - 1)].tag = NewTag;
}

std::string wdIcons::IconImage(const vb::Variant& KeyIndex, const std::string& CellKey) const {
    const int32_t i = Resolve(KeyIndex), c = FindCell(CellKey);
    if (i == 0 || c == 0) return std::string();
    const int32_t image = CellOf(i, c).imageKey;
    // imageKey 0 means no image was set for this cell.
    return image > 0 ? imageKeys_[static_cast<size_t>(image - 1)] : std::string();
}

std::string wdIcons::IconText(const vb::Variant& KeyIndex, const std::string& CellKey) const {
    const int32_t i = Resolve(KeyIndex), c = FindCell(CellKey);
    return i > 0 && c > 0 ? CellOf(i, c).text : std::string();
}

bool wdIcons::IconBold(const vb::Variant& KeyIndex, const std::string& CellKey) const {
    const int32_t i = Resolve(KeyIndex), c = FindCell(CellKey);
    return i > 0 && c > 0 && CellOf(i, c).bold;
}

std::string wdIcons::IconKey(int32_t Index) const {
    // Positions outside 1..IconCount, 0 included, give an empty key.
    return Index >= 1 && Index <= IconCount() ? cards_[static_cast<size_t>(Index - 1)].key : std::string();
}

// ---- layout and scrolling ---------------------------------------------------------------------------------

int32_t wdIcons::VisibleWidth() const {
    win::RECT rc{};
    // The client rectangle excludes the border, so a border change changes both sizes.
    win::GetClientRect(hWnd(), &rc);
    return rc.right - rc.left;
}

int32_t wdIcons::VisibleHeight() const {
    win::RECT rc{};
    win::GetClientRect(hWnd(), &rc);
    return rc.bottom - rc.top;
}

// Cards added since the last layout (AddIcon lays nothing out) get their
// rows and the scroll range before anything is drawn or scrolled to.
void wdIcons::LayoutIfStale() {
    // laidOutCount_ records how many cards the last layout covered.
    if (frameSet_ && laidOutCount_ != IconCount()) listscroll::PassOver([&] { Layout(); });
}

void wdIcons::Layout() {
    const int32_t n = IconCount();
    laidOutCount_ = n;
    const int32_t stepX = width_ + gap_, stepY = height_ + gap_;
    columns_ = rows_ = 0;
    switch (direction_) {
        case 0:
            // As many columns as fit: client 420, width 100, gap 4 gives (420-4)/104 = 4 columns,
            // so 10 cards take 3 rows. Never fewer than one.
            columns_ = std::max(stepX > 0 ? (VisibleWidth() - gap_) / stepX : 1, 1);
            rows_ = (n + columns_ - 1) / columns_;
            break;
        case 1:
            rows_ = std::max(stepY > 0 ? (VisibleHeight() - gap_) / stepY : 1, 1);
            columns_ = (n + rows_ - 1) / rows_;
            break;
        // Direction 2 is one column, 3 one row; any direction outside 0..3 leaves no lines, so
        // nothing is placed or hit.
        case 2: columns_ = 1, rows_ = n; break;
        case 3: columns_ = n, rows_ = 1; break;
        default: break;
    }
    FitScrollBars();
}

// Both ranges are kept for every direction; only the bar of the direction
// shows, and without overflow it stays visible, disabled.
void wdIcons::FitScrollBars() {
    if (!IconScroll) return;
    const auto fit = [&](enumSCROLLBARVALUES bar, int32_t content, int32_t visible) {
        // Overflow 0 or less disables the bar and scrolls it back to its minimum.
        const int32_t overflow = content - visible;
        if (overflow < 1) {
            IconScroll->Enabled(bar, kFalse);
            IconScroll->Value(bar, IconScroll->Min(bar));
            return;
        }
        // Page step spreads the overflow over whole pages: overflow 500 in a view of 300 gives
        // 500/2 = 250.
        if (visible > 0) IconScroll->LargeChange(bar, overflow / (overflow / visible + 1));
        IconScroll->Max(bar, overflow);
        IconScroll->Enabled(bar, kTrue);
    };
    // Content spans the lines plus one gap after the last: 4 columns of 100 with gap 4 give
    // 4*104+4 = 420.
    listscroll::PassOver([&] { fit(sbHorz, (width_ + gap_) * columns_ + gap_, VisibleWidth()); });
    listscroll::PassOver([&] { fit(sbVert, (height_ + gap_) * rows_ + gap_, VisibleHeight()); });
}

void wdIcons::Resize() {
    if (!frameSet_) return;
    listscroll::PassOver([&] { Layout(); });
    listscroll::PassOver([&] {
        // A current card not yet shown is scrolled into view once; afterwards a resize only
        // repaints.
        if (current_ == 0 || shown_)
            PaintAll();
        else
            BringIntoView(current_);
    });
}

int32_t wdIcons::ColumnOf(int32_t index) const {
    // Vertical flow fills rows left to right (4 columns: card 6 is column 2, row 2); otherwise
    // columns fill top to bottom (3 rows: card 5 is column 2, row 2). 0 before any layout.
    if (VerticalFlow()) return columns_ > 0 ? (index - 1) % columns_ + 1 : 0;
    return rows_ > 0 ? (index - 1) / rows_ + 1 : 0;
}

int32_t wdIcons::RowOf(int32_t index) const {
    if (VerticalFlow()) return columns_ > 0 ? (index - 1) / columns_ + 1 : 0;
    return rows_ > 0 ? (index - 1) % rows_ + 1 : 0;
}

int32_t wdIcons::CardLeft(int32_t index) const {
    // Content position minus scroll: column 3, width 100, gap 4, scrolled 50 gives 4+2*104-50 =
    // 162.
    return gap_ + (ColumnOf(index) - 1) * (width_ + gap_) - listscroll::Position(IconScroll.Get(), sbHorz);
}

int32_t wdIcons::CardTop(int32_t index) const {
    return gap_ + (RowOf(index) - 1) * (height_ + gap_) - listscroll::Position(IconScroll.Get(), sbVert);
}

// Counted in lines of cards along the flow: the first line whose leading
// edge lies in view, so that picking its card scrolls nothing.
int32_t wdIcons::FocusCard() const {
    const int32_t n = IconCount();
    if (n == 0) return 0;
    const bool vertical = VerticalFlow();
    const int32_t perLine = vertical ? columns_ : rows_;
    const int32_t lines = vertical ? rows_ : columns_;
    const int32_t step = vertical ? height_ + gap_ : width_ + gap_;
    if (perLine < 1 || lines < 1 || step < 1) return 1;
    const int32_t scrolled = listscroll::Position(IconScroll.Get(), vertical ? sbVert : sbHorz);
    const int32_t line = std::min((std::max(scrolled, 0) + step - 1) / step, lines - 1);
    return std::min(line * perLine + 1, n);
}

void wdIcons::PickFocusCard() {
    LayoutIfStale();
    // The picked card is made current and announced.
    if (const int32_t i = FocusCard(); i > 0) MakeCurrent(i);
}

void wdIcons::BringIntoView(int32_t index) {
    if (index < 1 || index > IconCount() || !IconScroll) return;
    LayoutIfStale();
    // Marks the current card as shown, so Resize stops scrolling to it.
    shown_ = true;
    currentColumn_ = ColumnOf(index);
    currentRow_ = RowOf(index);
    if (VerticalFlow()) {
        const int32_t top = CardTop(index);
        // A card above the view scrolls so its row starts one gap from the top: row 3 with step 84
        // scrolls to 168.
        if (top - gap_ < 0) {
            IconScroll->Value(sbVert, (currentRow_ - 1) * (height_ + gap_));
        } else if (VisibleHeight() >= top + height_ + gap_) {
            PaintAll();
        } else {
            // A card below the view scrolls so its bottom plus a gap meets the bottom edge: row 5,
            // height 80, gap 4, view 300 gives 4+336+80+4-300 = 124.
            IconScroll->Value(sbVert, gap_ + (currentRow_ - 1) * (height_ + gap_) + height_ + gap_ - VisibleHeight());
        }
    } else {
        const int32_t left = CardLeft(index);
        if (left - gap_ < 0) {
            IconScroll->Value(sbHorz, (currentColumn_ - 1) * (width_ + gap_));
        } else if (VisibleWidth() >= left + width_ + gap_) {
            PaintAll();
        } else {
            IconScroll->Value(sbHorz, gap_ + (currentColumn_ - 1) * (width_ + gap_) + width_ + gap_ - VisibleWidth());
        }
    }
}

// ---- selection and sorting ----------------------------------------------------------------------------------

void wdIcons::MakeCurrent(int32_t index) {
    // Raises IconSelected even for the card already current; MoveTo and HitTest skip that case
    // themselves.
    current_ = index;
    BringIntoView(index);
    IconSelected.Raise(IconKey(index));
}

void wdIcons::SelectIcon(const vb::Variant& KeyIndex) {
    // Empty text clears the selection without raising IconSelected.
    if (KeyIndex.Text().empty()) {
        current_ = 0;
        PaintAll();
        return;
    }
    const int32_t i = Resolve(KeyIndex);
    if (i == 0) return;
    // Selecting the current card again still scrolls and repaints but raises nothing.
    const bool changed = i != current_;
    current_ = i;
    BringIntoView(i);
    PaintAll();
    if (changed) IconSelected.Raise(IconKey(i));
}

void wdIcons::ShowIcon(const vb::Variant& KeyIndex) {
    // Scrolls to a card without making it current.
    const int32_t i = Resolve(KeyIndex);
    if (i == 0) return;
    BringIntoView(i);
    if (autoRefresh_) PaintAll();
}

// A stable sort on the upper-cased cell texts, each computed once: equal
// texts keep their order.
void wdIcons::SortIcons(const std::string& Key, bool SortAscending) {
    // The current key is kept so current_ can follow its card to its new place.
    const std::string currentKey = IconKey(current_);
    const int32_t cell = FindCell(Key);
    if (cell == 0) return;
    // Sorted as (text, old position) pairs; the cards and their cells then
    // move to their new places together.
    std::vector<std::pair<std::string, int32_t>> keyed;
    keyed.reserve(cards_.size());
    // Upper-cased texts are compared byte by byte by std::string.
    for (int32_t i = 1; i <= IconCount(); ++i) keyed.emplace_back(vb::UCase(CellOf(i, cell).text), i);
    std::stable_sort(keyed.begin(), keyed.end(), [SortAscending](const auto& a, const auto& b) {
        // Descending compares b before a rather than reversing, so equal texts keep their order
        // either way.
        return SortAscending ? a.first < b.first : b.first < a.first;
    });
    const size_t stride = template_.size();
    std::deque<Card> cards;
    std::deque<CardCell> cells;
    for (const auto& [text, from] : keyed) {
        cards.push_back(std::move(cards_[static_cast<size_t>(from - 1)]));
        const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(from - 1) * stride);
        std::move(first, first + static_cast<std::ptrdiff_t>(stride), std::back_inserter(cells));
    }
    cards_ = std::move(cards);
    cells_ = std::move(cells);
    IndexChanged();
    if (current_ > 0) current_ = FindExact(currentKey);
    if (autoRefresh_) PaintAll();
}

// ---- mouse ----------------------------------------------------------------------------------------------------

void wdIcons::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    pressButton_ = Button;
    // The press point is kept because DblClick has no coordinates and reuses the last MouseDown's
    // point.
    pressX_ = Whole(X);
    pressY_ = Whole(Y);
    HitTest(false);
}

void wdIcons::UserControl_DblClick() { HitTest(true); }

void wdIcons::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    // Raises IconMouseUp only when the press hit a card; that card became current, so its key is
    // reported.
    if (!pressHit_) return;
    int16_t button = Button;
    IconMouseUp(IconKey(current_), button, Whole(X), Whole(Y));
}

// Cards are taken in fill order, edges included, so where two touch the
// earlier one wins.
void wdIcons::HitTest(bool doubleClick) {
    // Any press marks the view focused, hit or not.
    focused_ = true;
    // No press recorded yet: nothing to test.
    if (pressButton_ == 0) return;
    pressHit_ = false;
    if (direction_ < 0 || direction_ > 3) return;
    int32_t hit = 0;
    for (int32_t i = 1; i <= IconCount() && hit == 0; ++i) {
        const int32_t l = CardLeft(i), t = CardTop(i);
        // Edges are inclusive: a card at left 4 with width 100 takes x from 4 to 104.
        if (pressX_ >= l && pressX_ <= l + width_ && pressY_ >= t && pressY_ <= t + height_) hit = i;
    }
    if (hit == 0) return;
    const std::string key = IconKey(hit);
    // A press on the current card doesn't announce it again.
    if (hit != current_) MakeCurrent(hit);
    pressHit_ = true;
    int16_t button = pressButton_;
    IconMouseDown(key, button, pressX_, pressY_);
    if (doubleClick && pressButton_ == kLeftButton) IconDblClicked(key);
}

// ---- keyboard ----------------------------------------------------------------------------------------------------

void wdIcons::MoveTo(int32_t index) {
    // Out-of-range targets and the current card are ignored, so nothing is announced twice.
    if (index < 1 || index > IconCount() || index == current_) return;
    MakeCurrent(index);
}

void wdIcons::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {
    const int32_t n = IconCount();
    // VK_LEFT..VK_DOWN covers exactly the four arrow keys.
    const bool arrow = KeyCode >= win::VK_LEFT && KeyCode <= win::VK_DOWN;
    if (n > 0 && arrow && direction_ >= 0 && direction_ <= 3) {
        const int32_t i = current_;
        // Along the flow a step is one card; across it, one line of cards.
        const bool vertical = VerticalFlow();
        const int32_t line = vertical ? columns_ : rows_;
        const bool back = vertical ? KeyCode == win::VK_LEFT : KeyCode == win::VK_UP;
        const bool forth = vertical ? KeyCode == win::VK_RIGHT : KeyCode == win::VK_DOWN;
        const bool lineBack = vertical ? KeyCode == win::VK_UP : KeyCode == win::VK_LEFT;
        const int32_t lastLine = vertical ? rows_ : columns_;
        const int32_t lineOf = vertical ? RowOf(i) : ColumnOf(i);
        // With no current card, any arrow selects the first card.
        if (i == 0)
            MoveTo(1);
        else if (back && i > 1)
            MoveTo(i - 1);
        else if (forth && i < n)
            MoveTo(i + 1);
        else if (lineBack && i - line > 0)
            MoveTo(i - line);
        else if (!back && !forth && !lineBack) {
            // The fourth arrow steps forward a line; near the end it goes to the last card if that
            // lies on a later line. With 4 columns and 10 cards, Down from card 7 goes to 10, from
            // card 9 nothing.
            if (i + line < n)
                MoveTo(i + line);
            else if (i < n && lineOf < lastLine)
                MoveTo(n);
        }
    }
    int16_t shift = Shift;
    // Every key reaches the owner's KeyDown, arrows included, after the view has moved.
    KeyDown(KeyCode, shift);
}

// Enter and Space open the card the focus marks, as a double-click opens
// it, unless the owner's KeyPress swallowed the key (set it to 0).
void wdIcons::UserControl_KeyPress(int16_t& KeyAscii) {
    const bool opens = KeyAscii == kEnterChar || KeyAscii == kSpaceChar;
    // A card is picked before the owner's KeyPress runs, so the handler already sees a current
    // card.
    if (opens && current_ == 0) PickFocusCard();
    KeyPress(KeyAscii);
    if (opens && KeyAscii != 0 && current_ > 0) IconDblClicked(IconKey(current_));
}

void wdIcons::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) {
    int16_t shift = Shift;
    // Key releases pass straight to the owner.
    KeyUp(KeyCode, shift);
}
