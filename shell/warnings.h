// The game's own warning texts and captions, exactly as they are shown.
#pragma once

namespace qd {

// Compile-time constants for window captions and the texts of display, sound and score warnings.
// Each pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed or written through.
constexpr const char* kGameCaption = "Quillamar Dervosk";
constexpr const char* kSoundCaption = "VbDSnd.Dll";

constexpr const char* kWarnSmallScreen =
    "　　　このソフトは画面解像度が 800×600 以上でないと起動できません！＝ 終了　　　";
constexpr const char* kWarnDisplayInit = "　　　DirectX 初期化失敗！＝ 終了　　　";
constexpr const char* kWarnSoundTrouble = "　　　サウンドトラブル発生！＝ 終了　　　";
constexpr const char* kWarnScoreInit = "　　　　スコア初期化トラブル発生！＝ 終了　　　　";
constexpr const char* kWarnScoreRead = "　　　　スコア読み込みトラブル発生！＝ 終了　　　　";
constexpr const char* kWarnScoreInvalid = "　　　「 SCORE.TXT 」のデータが不正です！＝ 終了　　　";
constexpr const char* kWarnScoreSave = "　　　　スコア保存トラブル発生！＝ 終了　　　　";
constexpr const char* kWarnNoSoundDevice = "Direct Soundインターフェースが作成できません。";

}  // namespace qd
