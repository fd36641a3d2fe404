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
    <message>
        <source>印刷(&amp;P)</source>
        <translation>印刷(&amp;P)</translation>
    </message>
    <message>
        <source>印刷ジョブ %1 としてプリンターに送りました。</source>
        <translation>印刷ジョブ %1 としてプリンターに送りました。</translation>
    </message>
    <message>
        <source>別の名前で保存(&amp;S)...</source>
        <translation>別の名前で保存(&amp;S)...</translation>
    </message>
    <message>
        <source>別の名前か別の場所に保存しますか？</source>
        <translation>別の名前か別の場所に保存しますか？</translation>
    </message>
</context>
<context>
    <name>TOpenDialogEx</name>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
</context>
<context>
    <name>TPreviewZoom</name>
    <message>
        <source>プレビュー</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>ページの幅</source>
        <translation>ページの幅</translation>
    </message>
    <message>
        <source>ページ全体</source>
        <translation>ページ全体</translation>
    </message>
    <message>
        <source>倍率(&amp;Z) :</source>
        <translation>倍率(&amp;Z) :</translation>
    </message>
    <message>
        <source>倍率</source>
        <translation>倍率</translation>
    </message>
    <message>
        <source>ページのプレビュー</source>
        <translation>ページのプレビュー</translation>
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
    <message>
        <source>プレビューを作成できません。</source>
        <translation>プレビューを作成できません。</translation>
    </message>
    <message>
        <source>%1 ( %2x%3ミリ )</source>
        <translation>%1 ( %2x%3ミリ )</translation>
    </message>
    <message>
        <source>ユーザー定義</source>
        <translation>ユーザー定義</translation>
    </message>
    <message>
        <source>システムの既定</source>
        <translation>システムの既定</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>全般</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>環境</source>
        <translation>環境</translation>
    </message>
    <message>
        <source>ページ設定</source>
        <translation>ページ設定</translation>
    </message>
    <message>
        <source>用紙のサイズ</source>
        <translation>用紙のサイズ</translation>
    </message>
    <message>
        <source>標準(&amp;S) :</source>
        <translation>標準(&amp;S) :</translation>
    </message>
    <message>
        <source>縦(&amp;R)</source>
        <translation>縦(&amp;R)</translation>
    </message>
    <message>
        <source>横(&amp;L)</source>
        <translation>横(&amp;L)</translation>
    </message>
    <message>
        <source>フォントの種類</source>
        <translation>フォントの種類</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>装飾(&amp;K) :</source>
        <translation>装飾(&amp;K) :</translation>
    </message>
    <message>
        <source>MS ゴシック</source>
        <translation>MS ゴシック</translation>
    </message>
    <message>
        <source>MS 明朝</source>
        <translation>MS 明朝</translation>
    </message>
    <message>
        <source>フォント(&amp;F) :</source>
        <translation>フォント(&amp;F) :</translation>
    </message>
    <message>
        <source>サイズ(&amp;I) :</source>
        <translation>サイズ(&amp;I) :</translation>
    </message>
    <message>
        <source>フォントを埋め込む(&amp;J)</source>
        <translation>フォントを埋め込む(&amp;J)</translation>
    </message>
    <message>
        <source>フォントのサブセットを PDF に埋め込みます。どの環境でも同じ字形で表示されます。</source>
        <translation>フォントのサブセットを PDF に埋め込みます。どの環境でも同じ字形で表示されます。</translation>
    </message>
    <message>
        <source>付加情報の追加</source>
        <translation>付加情報の追加</translation>
    </message>
    <message>
        <source>readme.txt を開く</source>
        <translation>readme.txt を開く</translation>
    </message>
    <message>
        <source>しおりを作成する(&amp;B)</source>
        <translation>しおりを作成する(&amp;B)</translation>
    </message>
    <message>
        <source>ヘッダー(&amp;H)</source>
        <translation>ヘッダー(&amp;H)</translation>
    </message>
    <message>
        <source>ページ番号(&amp;G)</source>
        <translation>ページ番号(&amp;G)</translation>
    </message>
    <message>
        <source>作成日(&amp;D)</source>
        <translation>作成日(&amp;D)</translation>
    </message>
    <message>
        <source>文字をボックスで囲む(&amp;X)</source>
        <translation>文字をボックスで囲む(&amp;X)</translation>
    </message>
    <message>
        <source>ラインを描画する(&amp;E)</source>
        <translation>ラインを描画する(&amp;E)</translation>
    </message>
    <message>
        <source>空欄にするとファイル名が適用されます</source>
        <translation>空欄にするとファイル名が適用されます</translation>
    </message>
    <message>
        <source>文書ファイルを圧縮する(&amp;C)</source>
        <translation>文書ファイルを圧縮する(&amp;C)</translation>
    </message>
    <message>
        <source>行番号(&amp;M)</source>
        <translation>行番号(&amp;M)</translation>
    </message>
    <message>
        <source>タブの文字数</source>
        <translation>タブの文字数</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>既定</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>長さ: 単位なしは mm。mm、cm、in、pt を付けられます (例: 15、0.5in)。空欄は既定値です。</source>
        <translation>長さ: 単位なしは mm。mm、cm、in、pt を付けられます (例: 15、0.5in)。空欄は既定値です。</translation>
    </message>
    <message>
        <source>用紙</source>
        <translation>用紙</translation>
    </message>
    <message>
        <source>ユーザー定義のサイズ(&amp;U) :</source>
        <translation>ユーザー定義のサイズ(&amp;U) :</translation>
    </message>
    <message>
        <source>幅x高さ (例: 100x150mm)</source>
        <translation>幅x高さ (例: 100x150mm)</translation>
    </message>
    <message>
        <source>用紙のサイズで「ユーザー定義」を選んだときの大きさです (例: 100x150mm、8.5x11in)。</source>
        <translation>用紙のサイズで「ユーザー定義」を選んだときの大きさです (例: 100x150mm、8.5x11in)。</translation>
    </message>
    <message>
        <source>余白</source>
        <translation>余白</translation>
    </message>
    <message>
        <source>上(&amp;T) :</source>
        <translation>上(&amp;T) :</translation>
    </message>
    <message>
        <source>下(&amp;B) :</source>
        <translation>下(&amp;B) :</translation>
    </message>
    <message>
        <source>内側(&amp;I) :</source>
        <translation>内側(&amp;I) :</translation>
    </message>
    <message>
        <source>段組み</source>
        <translation>段組み</translation>
    </message>
    <message>
        <source>段数(&amp;C) :</source>
        <translation>段数(&amp;C) :</translation>
    </message>
    <message>
        <source>段の間隔(&amp;G) :</source>
        <translation>段の間隔(&amp;G) :</translation>
    </message>
    <message>
        <source>折り返し</source>
        <translation>折り返し</translation>
    </message>
    <message>
        <source>文字単位</source>
        <translation>文字単位</translation>
    </message>
    <message>
        <source>単語単位</source>
        <translation>単語単位</translation>
    </message>
    <message>
        <source>切り捨て</source>
        <translation>切り捨て</translation>
    </message>
    <message>
        <source>長い行(&amp;W) :</source>
        <translation>長い行(&amp;W) :</translation>
    </message>
    <message>
        <source>折り返しに印を付ける(&amp;K)</source>
        <translation>折り返しに印を付ける(&amp;K)</translation>
    </message>
    <message>
        <source>ヘッダーとフッター</source>
        <translation>ヘッダーとフッター</translation>
    </message>
    <message>
        <source>空欄の欄には、ヘッダーのファイル名、作成日、ページ番号が従来どおり入ります。</source>
        <translation>空欄の欄には、ヘッダーのファイル名、作成日、ページ番号が従来どおり入ります。</translation>
    </message>
    <message>
        <source>初期表示</source>
        <translation>初期表示</translation>
    </message>
    <message>
        <source>ページのみ(&amp;P)</source>
        <translation>ページのみ(&amp;P)</translation>
    </message>
    <message>
        <source>しおりとページ(&amp;B)</source>
        <translation>しおりとページ(&amp;B)</translation>
    </message>
    <message>
        <source>デフォルト</source>
        <translation>デフォルト</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>幅に合わせる</source>
        <translation>幅に合わせる</translation>
    </message>
    <message>
        <source>実際の大きさ</source>
        <translation>実際の大きさ</translation>
    </message>
    <message>
        <source>倍率(&amp;M) :</source>
        <translation>倍率(&amp;M) :</translation>
    </message>
    <message>
        <source>単一ページ</source>
        <translation>単一ページ</translation>
    </message>
    <message>
        <source>連続</source>
        <translation>連続</translation>
    </message>
    <message>
        <source>見開きページ</source>
        <translation>見開きページ</translation>
    </message>
    <message>
        <source>ページレイアウト(&amp;L) :</source>
        <translation>ページレイアウト(&amp;L) :</translation>
    </message>
    <message>
        <source>ウインドウオプション</source>
        <translation>ウインドウオプション</translation>
    </message>
    <message>
        <source>ページにウインドウサイズを合わせる(&amp;R)</source>
        <translation>ページにウインドウサイズを合わせる(&amp;R)</translation>
    </message>
    <message>
        <source>ウインドウを画面中央に配置(&amp;C)</source>
        <translation>ウインドウを画面中央に配置(&amp;C)</translation>
    </message>
    <message>
        <source>全画面表示で開く(&amp;F)</source>
        <translation>全画面表示で開く(&amp;F)</translation>
    </message>
    <message>
        <source>ユーザーインターフェイスオプション</source>
        <translation>ユーザーインターフェイスオプション</translation>
    </message>
    <message>
        <source>メニューバーを非表示(&amp;U)</source>
        <translation>メニューバーを非表示(&amp;U)</translation>
    </message>
    <message>
        <source>ツールバーを非表示(&amp;H)</source>
        <translation>ツールバーを非表示(&amp;H)</translation>
    </message>
    <message>
        <source>ウインドウコントロールを非表示(&amp;W)</source>
        <translation>ウインドウコントロールを非表示(&amp;W)</translation>
    </message>
    <message>
        <source>書類の情報</source>
        <translation>書類の情報</translation>
    </message>
    <message>
        <source>左</source>
        <translation>左</translation>
    </message>
    <message>
        <source>右</source>
        <translation>右</translation>
    </message>
    <message>
        <source>タイトル(&amp;T) :</source>
        <translation>タイトル(&amp;T) :</translation>
    </message>
    <message>
        <source>作成者(&amp;E) :</source>
        <translation>作成者(&amp;E) :</translation>
    </message>
    <message>
        <source>キーワード(&amp;K) :</source>
        <translation>キーワード(&amp;K) :</translation>
    </message>
    <message>
        <source>綴じ方(&amp;I) :</source>
        <translation>綴じ方(&amp;I) :</translation>
    </message>
    <message>
        <source>PDFファイルの保存先を確認する(&amp;P)</source>
        <translation>PDFファイルの保存先を確認する(&amp;P)</translation>
    </message>
    <message>
        <source>既存のPDFファイルの上書きを確認する(&amp;R)</source>
        <translation>既存のPDFファイルの上書きを確認する(&amp;R)</translation>
    </message>
    <message>
        <source>作者のホームページへ</source>
        <translation>作者のホームページへ</translation>
    </message>
    <message>
        <source>テキストファイルをPDF文書に変換するフリーソフトウェアです。</source>
        <translation>テキストファイルをPDF文書に変換するフリーソフトウェアです。</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>キャンセル(&amp;N)</source>
        <translation>キャンセル(&amp;N)</translation>
    </message>
    <message>
        <source>適用(&amp;A)</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>中央</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>ヘッダー(&amp;D) :</source>
        <translation>ヘッダー(&amp;D) :</translation>
    </message>
    <message>
        <source>フッター(&amp;F) :</source>
        <translation>フッター(&amp;F) :</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>フォントのサイズ</source>
        <translation>フォントのサイズ</translation>
    </message>
    <message>
        <source>ヘッダーのテキスト</source>
        <translation>ヘッダーのテキスト</translation>
    </message>
    <message>
        <source>ページのプレビュー</source>
        <translation>ページのプレビュー</translation>
    </message>
    <message>
        <source>ヘッダーの左の欄</source>
        <translation>ヘッダーの左の欄</translation>
    </message>
    <message>
        <source>ヘッダーの中央の欄</source>
        <translation>ヘッダーの中央の欄</translation>
    </message>
    <message>
        <source>ヘッダーの右の欄</source>
        <translation>ヘッダーの右の欄</translation>
    </message>
    <message>
        <source>フッターの左の欄</source>
        <translation>フッターの左の欄</translation>
    </message>
    <message>
        <source>フッターの中央の欄</source>
        <translation>フッターの中央の欄</translation>
    </message>
    <message>
        <source>フッターの右の欄</source>
        <translation>フッターの右の欄</translation>
    </message>
    <message>
        <source>タブの文字数 2</source>
        <translation>タブの文字数 2</translation>
    </message>
    <message>
        <source>タブの文字数 4</source>
        <translation>タブの文字数 4</translation>
    </message>
    <message>
        <source>タブの文字数 8</source>
        <translation>タブの文字数 8</translation>
    </message>
    <message>
        <source>外側(&amp;E) :</source>
        <translation>外側(&amp;E) :</translation>
    </message>
    <message>
        <source>目次ページ(&amp;T)</source>
        <translation>目次ページ(&amp;T)</translation>
    </message>
    <message>
        <source>先頭に目次のページを付けます。各ファイルの最初のページ番号を示し、行をクリックするとそのページへ移ります。</source>
        <translation>先頭に目次のページを付けます。各ファイルの最初のページ番号を示し、行をクリックするとそのページへ移ります。</translation>
    </message>
    <message>
        <source>構文の強調</source>
        <translation>構文の強調</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>「自動」はファイル名と先頭の行から言語を選びます。言語の名前 (c、python、sh など) を選ぶと、どのファイルもその言語として強調します。</source>
        <translation>「自動」はファイル名と先頭の行から言語を選びます。言語の名前 (c、python、sh など) を選ぶと、どのファイルもその言語として強調します。</translation>
    </message>
    <message>
        <source>言語(&amp;S) :</source>
        <translation>言語(&amp;S) :</translation>
    </message>
    <message>
        <source>白黒 (太字のキーワード、斜体のコメント)</source>
        <translation>白黒 (太字のキーワード、斜体のコメント)</translation>
    </message>
    <message>
        <source>カラー</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>スタイル(&amp;Y) :</source>
        <translation>スタイル(&amp;Y) :</translation>
    </message>
    <message>
        <source>ドロップしたフォルダーはサブフォルダーも変換する(&amp;F)</source>
        <translation>ドロップしたフォルダーはサブフォルダーも変換する(&amp;F)</translation>
    </message>
    <message>
        <source>構文の強調の言語</source>
        <translation>構文の強調の言語</translation>
    </message>
    <message>
        <source>構文の強調のスタイル</source>
        <translation>構文の強調のスタイル</translation>
    </message>
    <message>
        <source>{file} {path} {folder} {page} {pages} {docpage}
{docpages} {header} {title} {date} {date:%Y-%m-%d}</source>
        <translation>{file} {path} {folder} {page} {pages} {docpage}
{docpages} {header} {title} {date} {date:%Y-%m-%d}</translation>
    </message>
    <message>
        <source>%1: %2 は変数ではありません。使える変数: {file} {path} {relpath} {folder} {page} {pages} {docpage} {docpages} {header} {title} {date} {date:書式}。波かっこそのものは {{ と }} です。</source>
        <translation>%1: %2 は変数ではありません。使える変数: {file} {path} {relpath} {folder} {page} {pages} {docpage} {docpages} {header} {title} {date} {date:書式}。波かっこそのものは {{ と }} です。</translation>
    </message>
    <message>
        <source>この値は使えません。直すまで設定は保存されません。

%1</source>
        <translation>この値は使えません。直すまで設定は保存されません。

%1</translation>
    </message>
    <message>
        <source>変換するファイル</source>
        <translation>変換するファイル</translation>
    </message>
    <message>
        <source>テキストファイルやフォルダーをこのウィンドウにドロップするか、「ファイルを追加」で選んで、「変換」を押します。</source>
        <translation>テキストファイルやフォルダーをこのウィンドウにドロップするか、「ファイルを追加」で選んで、「変換」を押します。</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;L)...</source>
        <translation>ファイルを追加(&amp;L)...</translation>
    </message>
    <message>
        <source>フォルダーを追加(&amp;R)...</source>
        <translation>フォルダーを追加(&amp;R)...</translation>
    </message>
    <message>
        <source>最近の PDF(&amp;Z) :</source>
        <translation>最近の PDF(&amp;Z) :</translation>
    </message>
    <message>
        <source>開く(&amp;J)</source>
        <translation>開く(&amp;J)</translation>
    </message>
    <message>
        <source>最近の PDF を開く</source>
        <translation>最近の PDF を開く</translation>
    </message>
    <message>
        <source>PDF を表示するプログラムを起動できません。
%1</source>
        <translation>PDF を表示するプログラムを起動できません。
%1</translation>
    </message>
    <message>
        <source>変換するファイルを追加</source>
        <translation>変換するファイルを追加</translation>
    </message>
    <message>
        <source>テキストファイル (*.txt *.text *.log *.md *.csv *.c *.h *.cpp *.hpp *.py *.sh)</source>
        <translation>テキストファイル (*.txt *.text *.log *.md *.csv *.c *.h *.cpp *.hpp *.py *.sh)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>変換するフォルダーを追加</source>
        <translation>変換するフォルダーを追加</translation>
    </message>
    <message>
        <source>一覧から外す(&amp;M)</source>
        <translation>一覧から外す(&amp;M)</translation>
    </message>
    <message>
        <source>変換(&amp;V)...</source>
        <translation>変換(&amp;V)...</translation>
    </message>
    <message>
        <source>設定のページ</source>
        <translation>設定のページ</translation>
    </message>
    <message>
        <source>サブジェクト(&amp;S) :</source>
        <translation>サブジェクト(&amp;S) :</translation>
    </message>
    <message>
        <source>作成した PDF を表示する(&amp;S)</source>
        <translation>作成した PDF を表示する(&amp;S)</translation>
    </message>
    <message>
        <source>ファイルの順番を選択する(&amp;C)</source>
        <translation>ファイルの順番を選択する(&amp;C)</translation>
    </message>
    <message>
        <source>設定ファイルを読めません。既定の設定を表示します。
%1</source>
        <translation>設定ファイルを読めません。既定の設定を表示します。
%1</translation>
    </message>
    <message>
        <source>このプログラムについて(&amp;B)...</source>
        <translation>このプログラムについて(&amp;B)...</translation>
    </message>
    <message>
        <source>PDF Vellumark - Text Edition %1

テキストファイルを PDF 文書に変換するフリーソフトウェアです。
MIT ライセンス (Expat)。派生フォントは IPA フォントライセンスです。

設定ファイル: %2</source>
        <translation>PDF Vellumark - Text Edition %1

テキストファイルを PDF 文書に変換するフリーソフトウェアです。
MIT ライセンス (Expat)。派生フォントは IPA フォントライセンスです。

設定ファイル: %2</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>ページを枠で囲む</source>
        <translation>ページを枠で囲む</translation>
    </message>
    <message>
        <source>小冊子にする</source>
        <translation>小冊子にする</translation>
    </message>
    <message>
        <source>片面</source>
        <translation>片面</translation>
    </message>
    <message>
        <source>部数 :</source>
        <translation>部数 :</translation>
    </message>
    <message>
        <source>順序(&amp;Q) :</source>
        <translation>順序(&amp;Q) :</translation>
    </message>
    <message>
        <source>透かし(&amp;H) :</source>
        <translation>透かし(&amp;H) :</translation>
    </message>
    <message>
        <source>長辺とじ</source>
        <translation>長辺とじ</translation>
    </message>
    <message>
        <source>短辺とじ</source>
        <translation>短辺とじ</translation>
    </message>
    <message>
        <source>両面(&amp;X) :</source>
        <translation>両面(&amp;X) :</translation>
    </message>
    <message>
        <source>ページ数(&amp;P) :</source>
        <translation>ページ数(&amp;P) :</translation>
    </message>
    <message>
        <source>横方向</source>
        <translation>横方向</translation>
    </message>
    <message>
        <source>縦方向</source>
        <translation>縦方向</translation>
    </message>
    <message>
        <source>ヘッダーのテキスト(&amp;U) :</source>
        <translation>ヘッダーのテキスト(&amp;U) :</translation>
    </message>
    <message>
        <source>拡大...</source>
        <translation>拡大...</translation>
    </message>
    <message>
        <source>プレビューを大きなウィンドウで表示します</source>
        <translation>プレビューを拡大できる大きなウィンドウで表示します</translation>
    </message>
    <message>
        <source>3 から 144 ポイントまで、0.5 ポイント刻み</source>
        <translation>3 から 144 ポイントまで、0.5 ポイント刻み</translation>
    </message>
    <message>
        <source>フォントのサイズは 3 から 144 ポイントまで、0.5 ポイント刻みです (10、10.5 など)。</source>
        <translation>フォントのサイズは 3 から 144 ポイントまで、0.5 ポイント刻みです (10、10.5 など)。</translation>
    </message>
    <message>
        <source>五つの書体のあとはインストール済みのフォントファミリーです。ファミリーは常に埋め込みます。</source>
        <translation>五つの書体のあとはインストール済みのフォントファミリーです。ファミリーは常に埋め込みます。</translation>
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
    <message>
        <source>変換中のファイル</source>
        <translation>変換中のファイル</translation>
    </message>
    <message>
        <source>%1 (%2/%3 個目)</source>
        <translation>%1 (%2/%3 個目)</translation>
    </message>
</context>
<context>
    <name>TfrmSort</name>
    <message>
        <source>アイテムを上に移動&#x3000;( F2 キー)</source>
        <translation>アイテムを上に移動&#x3000;( F2 キー)</translation>
    </message>
    <message>
        <source>アイテムを下に移動  ( F3 キー)</source>
        <translation>アイテムを下に移動  ( F3 キー)</translation>
    </message>
    <message>
        <source>アイテムを削除&#x3000;( Del キー)</source>
        <translation>アイテムを削除&#x3000;( Del キー)</translation>
    </message>
    <message>
        <source>上に移動</source>
        <translation>上に移動</translation>
    </message>
    <message>
        <source>下に移動</source>
        <translation>下に移動</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>パス名</source>
        <translation>パス名</translation>
    </message>
    <message>
        <source>変換するファイル</source>
        <translation>変換するファイル</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>追加(&amp;A)...</source>
        <translation>追加(&amp;A)...</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message numerus="yes">
        <source>%n 個のファイル</source>
        <translation>
            <numerusform>%n 個のファイル</numerusform>
        </translation>
    </message>
    <message>
        <source>変換するファイルの順番</source>
        <translation>変換するファイルの順番</translation>
    </message>
</context>
</TS>
