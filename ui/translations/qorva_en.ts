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
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>印刷ジョブ %1 としてプリンターに送りました。</source>
        <translation>Sent to the printer as job %1.</translation>
    </message>
    <message>
        <source>別の名前で保存(&amp;S)...</source>
        <translation>&amp;Save as...</translation>
    </message>
    <message>
        <source>別の名前か別の場所に保存しますか？</source>
        <translation>Save it under another name or in another place?</translation>
    </message>
</context>
<context>
    <name>TOpenDialogEx</name>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>TPreviewZoom</name>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>ページの幅</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>ページ全体</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>倍率(&amp;Z) :</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>ページのプレビュー</source>
        <translation>Page preview</translation>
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
    <message>
        <source>プレビューを作成できません。</source>
        <translation>The preview cannot be made.</translation>
    </message>
    <message>
        <source>%1 ( %2x%3ミリ )</source>
        <translation>%1 (%2 x %3 mm)</translation>
    </message>
    <message>
        <source>ユーザー定義</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>システムの既定</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>環境</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>ページ設定</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>用紙のサイズ</source>
        <translation>Paper size</translation>
    </message>
    <message>
        <source>標準(&amp;S) :</source>
        <translation>Paper &amp;size:</translation>
    </message>
    <message>
        <source>縦(&amp;R)</source>
        <translation>&amp;Portrait</translation>
    </message>
    <message>
        <source>横(&amp;L)</source>
        <translation>&amp;Landscape</translation>
    </message>
    <message>
        <source>フォントの種類</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>装飾(&amp;K) :</source>
        <translation>S&amp;tyle:</translation>
    </message>
    <message>
        <source>MS ゴシック</source>
        <translation>MS Gothic</translation>
    </message>
    <message>
        <source>MS 明朝</source>
        <translation>MS Mincho</translation>
    </message>
    <message>
        <source>フォント(&amp;F) :</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>サイズ(&amp;I) :</source>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>フォントを埋め込む(&amp;J)</source>
        <translation>&amp;Embed the font</translation>
    </message>
    <message>
        <source>フォントのサブセットを PDF に埋め込みます。どの環境でも同じ字形で表示されます。</source>
        <translation>Embeds a subset of the font in the PDF, so that it shows the same glyphs everywhere.</translation>
    </message>
    <message>
        <source>付加情報の追加</source>
        <translation>Additions</translation>
    </message>
    <message>
        <source>readme.txt を開く</source>
        <translation>Open readme.txt</translation>
    </message>
    <message>
        <source>しおりを作成する(&amp;B)</source>
        <translation>Create &amp;bookmarks</translation>
    </message>
    <message>
        <source>ヘッダー(&amp;H)</source>
        <translation>&amp;Header</translation>
    </message>
    <message>
        <source>ページ番号(&amp;G)</source>
        <translation>Pa&amp;ge numbers</translation>
    </message>
    <message>
        <source>作成日(&amp;D)</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>文字をボックスで囲む(&amp;X)</source>
        <translation>Bo&amp;x round the text</translation>
    </message>
    <message>
        <source>ラインを描画する(&amp;E)</source>
        <translation>Draw a &amp;rule</translation>
    </message>
    <message>
        <source>空欄にするとファイル名が適用されます</source>
        <translation>Left empty, the file name is used</translation>
    </message>
    <message>
        <source>文書ファイルを圧縮する(&amp;C)</source>
        <translation>&amp;Compress the document</translation>
    </message>
    <message>
        <source>行番号(&amp;M)</source>
        <translation>Line nu&amp;mbers</translation>
    </message>
    <message>
        <source>タブの文字数</source>
        <translation>Tab width</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>既定</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>長さ: 単位なしは mm。mm、cm、in、pt を付けられます (例: 15、0.5in)。空欄は既定値です。</source>
        <translation>A length: a number alone is in mm; mm, cm, in or pt may follow (15, 0.5in). Empty for the default.</translation>
    </message>
    <message>
        <source>用紙</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>ユーザー定義のサイズ(&amp;U) :</source>
        <translation>C&amp;ustom size:</translation>
    </message>
    <message>
        <source>幅x高さ (例: 100x150mm)</source>
        <translation>WIDTHxHEIGHT (100x150mm)</translation>
    </message>
    <message>
        <source>用紙のサイズで「ユーザー定義」を選んだときの大きさです (例: 100x150mm、8.5x11in)。</source>
        <translation>The size of the paper &quot;Custom size&quot; (100x150mm, 8.5x11in).</translation>
    </message>
    <message>
        <source>余白</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>上(&amp;T) :</source>
        <translation>&amp;Top:</translation>
    </message>
    <message>
        <source>下(&amp;B) :</source>
        <translation>&amp;Bottom:</translation>
    </message>
    <message>
        <source>内側(&amp;I) :</source>
        <translation>&amp;Inside:</translation>
    </message>
    <message>
        <source>段組み</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>段数(&amp;C) :</source>
        <translation>&amp;Columns:</translation>
    </message>
    <message>
        <source>段の間隔(&amp;G) :</source>
        <translation>&amp;Gap:</translation>
    </message>
    <message>
        <source>折り返し</source>
        <translation>Wrapping</translation>
    </message>
    <message>
        <source>文字単位</source>
        <translation>At a character</translation>
    </message>
    <message>
        <source>単語単位</source>
        <translation>At a word</translation>
    </message>
    <message>
        <source>切り捨て</source>
        <translation>Cut off</translation>
    </message>
    <message>
        <source>長い行(&amp;W) :</source>
        <translation>Long &amp;lines:</translation>
    </message>
    <message>
        <source>折り返しに印を付ける(&amp;K)</source>
        <translation>Mar&amp;k wrapped lines</translation>
    </message>
    <message>
        <source>ヘッダーとフッター</source>
        <translation>Header and footer</translation>
    </message>
    <message>
        <source>空欄の欄には、ヘッダーのファイル名、作成日、ページ番号が従来どおり入ります。</source>
        <translation>An empty field shows what it always has: the file name, the date or the page number.</translation>
    </message>
    <message>
        <source>初期表示</source>
        <translation>Opening view</translation>
    </message>
    <message>
        <source>ページのみ(&amp;P)</source>
        <translation>&amp;Page only</translation>
    </message>
    <message>
        <source>しおりとページ(&amp;B)</source>
        <translation>&amp;Bookmarks and page</translation>
    </message>
    <message>
        <source>デフォルト</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Fit page</translation>
    </message>
    <message>
        <source>幅に合わせる</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>実際の大きさ</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>倍率(&amp;M) :</source>
        <translation>&amp;Magnification:</translation>
    </message>
    <message>
        <source>単一ページ</source>
        <translation>Single page</translation>
    </message>
    <message>
        <source>連続</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>見開きページ</source>
        <translation>Facing pages</translation>
    </message>
    <message>
        <source>ページレイアウト(&amp;L) :</source>
        <translation>Page &amp;layout:</translation>
    </message>
    <message>
        <source>ウインドウオプション</source>
        <translation>Window options</translation>
    </message>
    <message>
        <source>ページにウインドウサイズを合わせる(&amp;R)</source>
        <translation>&amp;Resize the window to the page</translation>
    </message>
    <message>
        <source>ウインドウを画面中央に配置(&amp;C)</source>
        <translation>&amp;Centre the window on the screen</translation>
    </message>
    <message>
        <source>全画面表示で開く(&amp;F)</source>
        <translation>Open in &amp;full screen</translation>
    </message>
    <message>
        <source>ユーザーインターフェイスオプション</source>
        <translation>User interface options</translation>
    </message>
    <message>
        <source>メニューバーを非表示(&amp;U)</source>
        <translation>Hide the m&amp;enu bar</translation>
    </message>
    <message>
        <source>ツールバーを非表示(&amp;H)</source>
        <translation>&amp;Hide the tool bars</translation>
    </message>
    <message>
        <source>ウインドウコントロールを非表示(&amp;W)</source>
        <translation>Hide the &amp;window controls</translation>
    </message>
    <message>
        <source>書類の情報</source>
        <translation>Document information</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>タイトル(&amp;T) :</source>
        <translation>&amp;Title:</translation>
    </message>
    <message>
        <source>作成者(&amp;E) :</source>
        <translation>A&amp;uthor:</translation>
    </message>
    <message>
        <source>キーワード(&amp;K) :</source>
        <translation>&amp;Keywords:</translation>
    </message>
    <message>
        <source>綴じ方(&amp;I) :</source>
        <translation>B&amp;inding:</translation>
    </message>
    <message>
        <source>PDFファイルの保存先を確認する(&amp;P)</source>
        <translation>Ask where to save the &amp;PDF</translation>
    </message>
    <message>
        <source>既存のPDFファイルの上書きを確認する(&amp;R)</source>
        <translation>Ask before &amp;replacing an existing PDF</translation>
    </message>
    <message>
        <source>作者のホームページへ</source>
        <translation>The program&apos;s web page</translation>
    </message>
    <message>
        <source>テキストファイルをPDF文書に変換するフリーソフトウェアです。</source>
        <translation>Free software that converts text files into PDF documents.</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>キャンセル(&amp;N)</source>
        <translation>Ca&amp;ncel</translation>
    </message>
    <message>
        <source>適用(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>中央</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>ヘッダー(&amp;D) :</source>
        <translation>&amp;Header:</translation>
    </message>
    <message>
        <source>フッター(&amp;F) :</source>
        <translation>&amp;Footer:</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>フォントのサイズ</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>ヘッダーのテキスト</source>
        <translation>Header text</translation>
    </message>
    <message>
        <source>ページのプレビュー</source>
        <translation>Page preview</translation>
    </message>
    <message>
        <source>ヘッダーの左の欄</source>
        <translation>Header, left field</translation>
    </message>
    <message>
        <source>ヘッダーの中央の欄</source>
        <translation>Header, centre field</translation>
    </message>
    <message>
        <source>ヘッダーの右の欄</source>
        <translation>Header, right field</translation>
    </message>
    <message>
        <source>フッターの左の欄</source>
        <translation>Footer, left field</translation>
    </message>
    <message>
        <source>フッターの中央の欄</source>
        <translation>Footer, centre field</translation>
    </message>
    <message>
        <source>フッターの右の欄</source>
        <translation>Footer, right field</translation>
    </message>
    <message>
        <source>タブの文字数 2</source>
        <translation>Tab width 2</translation>
    </message>
    <message>
        <source>タブの文字数 4</source>
        <translation>Tab width 4</translation>
    </message>
    <message>
        <source>タブの文字数 8</source>
        <translation>Tab width 8</translation>
    </message>
    <message>
        <source>外側(&amp;E) :</source>
        <translation>Outsi&amp;de:</translation>
    </message>
    <message>
        <source>目次ページ(&amp;T)</source>
        <translation>Contents page &amp;with links</translation>
    </message>
    <message>
        <source>先頭に目次のページを付けます。各ファイルの最初のページ番号を示し、行をクリックするとそのページへ移ります。</source>
        <translation>Puts a contents page first: every file with its first page number; a click on a line goes to that page.</translation>
    </message>
    <message>
        <source>構文の強調</source>
        <translation>Syntax highlighting</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>「自動」はファイル名と先頭の行から言語を選びます。言語の名前 (c、python、sh など) を選ぶと、どのファイルもその言語として強調します。</source>
        <translation>&quot;Auto&quot; chooses the language by each file&apos;s name and first lines. A language name (c, python, sh ...) highlights every file as that language.</translation>
    </message>
    <message>
        <source>言語(&amp;S) :</source>
        <translation>&amp;Source language:</translation>
    </message>
    <message>
        <source>白黒 (太字のキーワード、斜体のコメント)</source>
        <translation>Black and white (bold keywords, italic comments)</translation>
    </message>
    <message>
        <source>カラー</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>スタイル(&amp;Y) :</source>
        <translation>St&amp;yle:</translation>
    </message>
    <message>
        <source>ドロップしたフォルダーはサブフォルダーも変換する(&amp;F)</source>
        <translation>Dropped &amp;folders bring their subfolders too</translation>
    </message>
    <message>
        <source>構文の強調の言語</source>
        <translation>Highlighting language</translation>
    </message>
    <message>
        <source>構文の強調のスタイル</source>
        <translation>Highlighting style</translation>
    </message>
    <message>
        <source>{file} {path} {folder} {page} {pages} {docpage}
{docpages} {header} {title} {date} {date:%Y-%m-%d}</source>
        <translation>{file} {path} {folder} {page} {pages} {docpage}
{docpages} {header} {title} {date} {date:%Y-%m-%d}</translation>
    </message>
    <message>
        <source>%1: %2 は変数ではありません。使える変数: {file} {path} {relpath} {folder} {page} {pages} {docpage} {docpages} {header} {title} {date} {date:書式}。波かっこそのものは {{ と }} です。</source>
        <translation>%1: %2 is not a variable. The variables: {file} {path} {relpath} {folder} {page} {pages} {docpage} {docpages} {header} {title} {date} {date:FORMAT}. Braces themselves are {{ and }}.</translation>
    </message>
    <message>
        <source>この値は使えません。直すまで設定は保存されません。

%1</source>
        <translation>This value cannot be used. The settings are not saved until it is put right.

%1</translation>
    </message>
    <message>
        <source>変換するファイル</source>
        <translation>Files to convert</translation>
    </message>
    <message>
        <source>テキストファイルやフォルダーをこのウィンドウにドロップするか、「ファイルを追加」で選んで、「変換」を押します。</source>
        <translation>Drop text files or folders on this window, or choose them with &quot;Add files&quot;, then press &quot;Convert&quot;.</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;L)...</source>
        <translation>Add fi&amp;les...</translation>
    </message>
    <message>
        <source>フォルダーを追加(&amp;R)...</source>
        <translation>Add folde&amp;r...</translation>
    </message>
    <message>
        <source>最近の PDF(&amp;Z) :</source>
        <translation>Recent PDFs (&amp;Z):</translation>
    </message>
    <message>
        <source>開く(&amp;J)</source>
        <translation>Open (&amp;J)</translation>
    </message>
    <message>
        <source>最近の PDF を開く</source>
        <translation>Open the recent PDF</translation>
    </message>
    <message>
        <source>PDF を表示するプログラムを起動できません。
%1</source>
        <translation>No program to show the PDF could be started.
%1</translation>
    </message>
    <message>
        <source>変換するファイルを追加</source>
        <translation>Add files to convert</translation>
    </message>
    <message>
        <source>テキストファイル (*.txt *.text *.log *.md *.csv *.c *.h *.cpp *.hpp *.py *.sh)</source>
        <translation>Text files (*.txt *.text *.log *.md *.csv *.c *.h *.cpp *.hpp *.py *.sh)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>変換するフォルダーを追加</source>
        <translation>Add a folder to convert</translation>
    </message>
    <message>
        <source>一覧から外す(&amp;M)</source>
        <translation>Re&amp;move from the list</translation>
    </message>
    <message>
        <source>変換(&amp;V)...</source>
        <translation>Con&amp;vert...</translation>
    </message>
    <message>
        <source>設定のページ</source>
        <translation>Settings pages</translation>
    </message>
    <message>
        <source>サブジェクト(&amp;S) :</source>
        <translation>&amp;Subject:</translation>
    </message>
    <message>
        <source>作成した PDF を表示する(&amp;S)</source>
        <translation>&amp;Show the PDF in a viewer</translation>
    </message>
    <message>
        <source>ファイルの順番を選択する(&amp;C)</source>
        <translation>&amp;Choose the order of the files</translation>
    </message>
    <message>
        <source>設定ファイルを読めません。既定の設定を表示します。
%1</source>
        <translation>The settings file cannot be read. The window shows the default settings.
%1</translation>
    </message>
    <message>
        <source>このプログラムについて(&amp;B)...</source>
        <translation>A&amp;bout this program...</translation>
    </message>
    <message>
        <source>PDF Vellumark - Text Edition %1

テキストファイルを PDF 文書に変換するフリーソフトウェアです。
MIT ライセンス (Expat)。派生フォントは IPA フォントライセンスです。

設定ファイル: %2</source>
        <translation>PDF Vellumark - Text Edition %1

Free software that converts text files into PDF documents.
MIT licence (Expat); the derived fonts are under the IPA Font License.

Settings file: %2</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>ページを枠で囲む</source>
        <translation>Page borders</translation>
    </message>
    <message>
        <source>小冊子にする</source>
        <translation>Booklet</translation>
    </message>
    <message>
        <source>片面</source>
        <translation>One side</translation>
    </message>
    <message>
        <source>部数 :</source>
        <translation>Copies:</translation>
    </message>
    <message>
        <source>順序(&amp;Q) :</source>
        <translation>Ord&amp;er:</translation>
    </message>
    <message>
        <source>透かし(&amp;H) :</source>
        <translation>&amp;Watermark:</translation>
    </message>
    <message>
        <source>長辺とじ</source>
        <translation>Long edge</translation>
    </message>
    <message>
        <source>短辺とじ</source>
        <translation>Short edge</translation>
    </message>
    <message>
        <source>両面(&amp;X) :</source>
        <translation>Duple&amp;x:</translation>
    </message>
    <message>
        <source>ページ数(&amp;P) :</source>
        <translation>&amp;Per sheet:</translation>
    </message>
    <message>
        <source>横方向</source>
        <translation>Across</translation>
    </message>
    <message>
        <source>縦方向</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>ヘッダーのテキスト(&amp;U) :</source>
        <translation>Header text (&amp;U):</translation>
    </message>
    <message>
        <source>拡大...</source>
        <translation>Zoom...</translation>
    </message>
    <message>
        <source>プレビューを大きなウィンドウで表示します</source>
        <translation>Shows the preview in a larger window that can be zoomed</translation>
    </message>
    <message>
        <source>3 から 144 ポイントまで、0.5 ポイント刻み</source>
        <translation>3 to 144 points, in steps of 0.5</translation>
    </message>
    <message>
        <source>フォントのサイズは 3 から 144 ポイントまで、0.5 ポイント刻みです (10、10.5 など)。</source>
        <translation>The font size is 3 to 144 points in steps of 0.5 (10, 10.5 ...).</translation>
    </message>
    <message>
        <source>五つの書体のあとはインストール済みのフォントファミリーです。ファミリーは常に埋め込みます。</source>
        <translation>After the five faces come the installed font families, which are always embedded.</translation>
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
    <message>
        <source>変換中のファイル</source>
        <translation>File being converted</translation>
    </message>
    <message>
        <source>%1 (%2/%3 個目)</source>
        <translation>%1 (file %2 of %3)</translation>
    </message>
</context>
<context>
    <name>TfrmSort</name>
    <message>
        <source>アイテムを上に移動&#x3000;( F2 キー)</source>
        <translation>Move the item up (F2)</translation>
    </message>
    <message>
        <source>アイテムを下に移動  ( F3 キー)</source>
        <translation>Move the item down (F3)</translation>
    </message>
    <message>
        <source>アイテムを削除&#x3000;( Del キー)</source>
        <translation>Remove the item (Del)</translation>
    </message>
    <message>
        <source>上に移動</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下に移動</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>パス名</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>変換するファイル</source>
        <translation>Files to convert</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>追加(&amp;A)...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message numerus="yes">
        <source>%n 個のファイル</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>変換するファイルの順番</source>
        <translation>Order of the files</translation>
    </message>
</context>
</TS>
