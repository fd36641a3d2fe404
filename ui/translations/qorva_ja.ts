<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TBatchWindows</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>変換できるファイルがありません。</source>
        <translation>変換できるファイルがありません。</translation>
    </message>
    <message>
        <source>PDF ファイルを作成しました。
%1</source>
        <translation>PDF ファイルを作成しました。
%1</translation>
    </message>
    <message>
        <source>PDF を表示するプログラムが見つかりません。</source>
        <translation>PDF を表示するプログラムが見つかりません。</translation>
    </message>
    <message>
        <source>PDF を開く(&amp;O)</source>
        <translation>PDF を開く(&amp;O)</translation>
    </message>
    <message>
        <source>フォルダーを開く(&amp;F)</source>
        <translation>フォルダーを開く(&amp;F)</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>閉じる</translation>
    </message>
    <message numerus="yes">
        <source>%1: フォントにない %n 文字を「?」で印字しました。</source>
        <translation>
            <numerusform>%1: フォントにない %n 文字を「?」で印字しました。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>設定ファイル %1 に書き込めません。
%2
変更はまだ保存されていません。</source>
        <translation>設定ファイル %1 に書き込めません。
%2
変更はまだ保存されていません。</translation>
    </message>
    <message>
        <source>設定の変更がまだ適用されていません。変換の前に適用しますか？
「いいえ」を選ぶと、保存されている設定で変換します。</source>
        <translation>設定の変更がまだ適用されていません。変換の前に適用しますか？
「いいえ」を選ぶと、保存されている設定で変換します。</translation>
    </message>
</context>
<context>
    <name>TfrmProg</name>
    <message>
        <source>PDF オブジェクトを作成中・・・</source>
        <translation>PDF オブジェクトを作成中・・・</translation>
    </message>
    <message>
        <source>進行状況</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>PDF の作成がどこまで進んだか</source>
        <translation>PDF の作成がどこまで進んだか</translation>
    </message>
    <message>
        <source>中止(&amp;N)</source>
        <translation>中止(&amp;N)</translation>
    </message>
    <message>
        <source>変換を中止します。何も書き込まれず、既存のファイルはそのまま残ります</source>
        <translation>変換を中止します。何も書き込まれず、既存のファイルはそのまま残ります</translation>
    </message>
    <message>
        <source>進行状況 (数値)</source>
        <translation>進行状況 (数値)</translation>
    </message>
</context>
</TS>
