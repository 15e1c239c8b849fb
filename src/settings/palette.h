// The fixed colours of the main window, filled once when it is created, and
// the handful of desktop colours the painted controls start from. Colours
// are named here for readability; the rest of the program refers to them by
// their red, green and blue values, which `Rgb()` packs as 0xAARRGGBB
// (the layout of QRgb, so QColor::fromRgb(c.Rgb()) gives the colour).
#pragma once

#include <array>
#include <cstdint>

namespace morvelia {

struct PaletteColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr std::uint32_t Rgb() const {
        return 0xff000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }
    friend constexpr bool operator==(PaletteColour, PaletteColour) = default;
};

namespace palette {
// Main window palette.
inline constexpr PaletteColour ChartMeaning{124, 156, 194};   // meanings on the etymology chart
inline constexpr PaletteColour GlyphInk{52, 52, 73};          // pronunciation glyphs
inline constexpr PaletteColour SeaSlate{89, 123, 148};        // glyph highlight, theme 海 window
inline constexpr PaletteColour GrassDeep{108, 170, 95};
inline constexpr PaletteColour GrassMid{149, 203, 148};
inline constexpr PaletteColour GrassPale{183, 220, 182};
inline constexpr PaletteColour CloudGrey{154, 153, 151};
inline constexpr PaletteColour BarTrack{177, 176, 174};       // level and mastery bar background
inline constexpr PaletteColour Paper{223, 220, 215};          // word panels, answer box, gauge track
inline constexpr PaletteColour ResultPanel{233, 233, 233};
inline constexpr PaletteColour WaterMid{146, 202, 214};
inline constexpr PaletteColour WaterPale{187, 219, 203};
inline constexpr PaletteColour WaterDeep{118, 178, 152};
inline constexpr PaletteColour IceLight{180, 240, 250};
inline constexpr PaletteColour IceMid{123, 205, 234};
inline constexpr PaletteColour LyeBrown{150, 132, 109};
inline constexpr PaletteColour LyeDeep{160, 122, 99};
inline constexpr PaletteColour LyeMid{160, 132, 99};
inline constexpr PaletteColour LyePale{250, 222, 189};
inline constexpr PaletteColour WisteriaMid{154, 149, 190};
inline constexpr PaletteColour WisteriaBlue{154, 179, 190};
inline constexpr PaletteColour White{255, 255, 255};
inline constexpr PaletteColour Silver{192, 192, 192};
inline constexpr PaletteColour Linen{210, 205, 200};
inline constexpr PaletteColour Ink{114, 114, 114};            // word panel text and rules
inline constexpr PaletteColour CloudDeep{130, 128, 128};
inline constexpr PaletteColour SeaDeep{48, 98, 148};
inline constexpr PaletteColour SkyMid{95, 145, 190};
inline constexpr PaletteColour SeaBright{16, 132, 208};
inline constexpr PaletteColour SkyPale{166, 202, 240};

// Desktop colours (the classic grey desktop) that the controls start from
// before a theme colours them.
inline constexpr PaletteColour ButtonFace{212, 208, 200};
inline constexpr PaletteColour ButtonShadow{128, 128, 128};
inline constexpr PaletteColour ButtonHighlight{255, 255, 255};
inline constexpr PaletteColour AppWorkspace{128, 128, 128};
inline constexpr PaletteColour MenuFace{212, 208, 200};
inline constexpr PaletteColour MediumGrey{160, 160, 164};
inline constexpr PaletteColour Cream{255, 251, 240};
inline constexpr PaletteColour Black{0, 0, 0};
inline constexpr PaletteColour Green{0, 128, 0};
inline constexpr PaletteColour Yellow{255, 255, 0};
inline constexpr PaletteColour Red{255, 0, 0};
}  // namespace palette

// Every colour of the main window palette, in the order they are filled.
inline constexpr std::array<PaletteColour, 30> MainWindowPalette{
    palette::ChartMeaning, palette::GlyphInk,    palette::SeaSlate,     palette::GrassDeep,
    palette::GrassMid,     palette::GrassPale,   palette::CloudGrey,    palette::BarTrack,
    palette::Paper,        palette::ResultPanel, palette::WaterMid,     palette::WaterPale,
    palette::WaterDeep,    palette::IceLight,    palette::IceMid,       palette::LyeBrown,
    palette::LyeDeep,      palette::LyeMid,      palette::LyePale,      palette::WisteriaMid,
    palette::WisteriaBlue, palette::White,       palette::Silver,       palette::Linen,
    palette::Ink,          palette::CloudDeep,   palette::SeaDeep,      palette::SkyMid,
    palette::SeaBright,    palette::SkyPale,
};

}  // namespace morvelia
