<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TBatchWindows</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>変換できるファイルがありません。</source>
        <translation>There is no file to convert.</translation>
    </message>
    <message>
        <source>PDF ファイルを作成しました。
%1</source>
        <translation>The PDF file was written.
%1</translation>
    </message>
    <message>
        <source>PDF を表示するプログラムが見つかりません。</source>
        <translation>No program to show PDF files was found.</translation>
    </message>
    <message>
        <source>PDF を開く(&amp;O)</source>
        <translation>&amp;Open PDF</translation>
    </message>
    <message>
        <source>フォルダーを開く(&amp;F)</source>
        <translation>Open &amp;Folder</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message numerus="yes">
        <source>%1: フォントにない %n 文字を「?」で印字しました。</source>
        <translation>
            <numerusform>%1: %n character not in the font, printed as &quot;?&quot;.</numerusform>
            <numerusform>%1: %n characters not in the font, printed as &quot;?&quot;.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>設定ファイル %1 に書き込めません。
%2
変更はまだ保存されていません。</source>
        <translation>Cannot write the settings file %1.
%2
The changes have not been saved yet.</translation>
    </message>
    <message>
        <source>設定の変更がまだ適用されていません。変換の前に適用しますか？
「いいえ」を選ぶと、保存されている設定で変換します。</source>
        <translation>The changed settings have not been applied yet. Apply them before converting?
With &quot;No&quot; the files are converted with the stored settings.</translation>
    </message>
</context>
<context>
    <name>TfrmProg</name>
    <message>
        <source>PDF オブジェクトを作成中・・・</source>
        <translation>Creating PDF objects...</translation>
    </message>
    <message>
        <source>進行状況</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>PDF の作成がどこまで進んだか</source>
        <translation>How far the PDF has come</translation>
    </message>
    <message>
        <source>中止(&amp;N)</source>
        <translation>Ca&amp;ncel</translation>
    </message>
    <message>
        <source>変換を中止します。何も書き込まれず、既存のファイルはそのまま残ります</source>
        <translation>Cancels the conversion: nothing is written and an existing file stays as it was</translation>
    </message>
    <message>
        <source>進行状況 (数値)</source>
        <translation>Progress (numbers)</translation>
    </message>
</context>
</TS>
