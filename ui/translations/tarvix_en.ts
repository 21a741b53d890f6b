<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Autostart</name>
    <message>
        <source>プログラムのパスに改行が含まれています：</source>
        <translation>The program&apos;s path contains a line break: </translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Tarvixについて</source>
        <translation>About Tarvix</translation>
    </message>
    <message>
        <source>このソフトウェアはフリーソフトウェアです。自由に配布してかまいません。寄付は歓迎します。
このソフトウェアは無保証です。使用によって生じたいかなる損害についても、作者は責任を負いません。
著作権は作者が保持しています。</source>
        <translation>This software is free software. You may pass it on freely. Donations are welcome.
This software comes with no warranty. The author is not liable for any damage caused by its use.
The author holds the copyright.</translation>
    </message>
    <message>
        <source>要望や障害の報告は、ホームページでどうぞ。送金の有無は関係ありません。</source>
        <translation>Requests and bug reports are welcome on the home page, whether or not you have donated.</translation>
    </message>
    <message>
        <source>了解</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>CalcApp</name>
    <message>
        <source>作業内容を保存できません：%1
終了すると最後の作業内容は失われます。</source>
        <translation>The work cannot be saved: %1
If you quit, the latest work is lost.</translation>
    </message>
    <message>
        <source>作業内容を保存できません：%1
%2 に残したので，次の起動で戻ります。</source>
        <translation>The work cannot be saved: %1
It was kept in %2 and comes back at the next start.</translation>
    </message>
    <message>
        <source>

終了しますか？</source>
        <translation>

Quit anyway?</translation>
    </message>
</context>
<context>
    <name>CalcView</name>
    <message>
        <source>計算中です</source>
        <translation>Computing</translation>
    </message>
    <message>
        <source>%1：決定できませんでした</source>
        <translation>%1; not decided</translation>
    </message>
    <message>
        <source>この結果は古くなっています。
この行か上の行か精度が変わったか、計算が途中で止まりました。F9で再計算します</source>
        <translation>This result is out of date.
Its line, a line above it or the precision changed, or a computation stopped before it. F9 recalculates</translation>
    </message>
    <message>
        <source>結果の行には貼り付けられません。入力行に貼り付けてください</source>
        <translation>Nothing can be pasted into a result line; paste into an input line</translation>
    </message>
    <message>
        <source>古い結果をコピーしました。F9で再計算できます</source>
        <translation>Copied a stale result; F9 recalculates</translation>
    </message>
    <message>
        <source>コンソール</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>式を入力し Enter で計算します。結果は次の行に入ります。</source>
        <translation>Type an expression and press Enter to calculate it. The result goes on the next line.</translation>
    </message>
</context>
<context>
    <name>DesktopPresence</name>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Tarvixの終了(&amp;X)</source>
        <translation>E&amp;xit Tarvix</translation>
    </message>
    <message>
        <source>%1は既に起動しています</source>
        <translation>%1 is already running</translation>
    </message>
</context>
<context>
    <name>EvaluationThread</name>
    <message>
        <source>メモリが足りないため、この行を計算できませんでした。</source>
        <translation>There was not enough memory to calculate this line.</translation>
    </message>
</context>
<context>
    <name>GlobalHotKey</name>
    <message>
        <source>Tarvix: このデスクトップでは呼び出しキー（グローバルホットキー）を使えません（X11と、GlobalShortcutsポータルのあるWaylandデスクトップで使えます）。
デスクトップのショートカットに tarvix の起動を割り当てると、起動中のTarvixのウィンドウが前面に出ます。
</source>
        <translation>Tarvix: this desktop offers no hot key (global shortcut) to Tarvix (it works on X11, and on Wayland desktops with the GlobalShortcuts portal).
Assign a desktop shortcut that starts tarvix: starting it brings the running Tarvix window to the front.
</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Tarvix ヘルプ</source>
        <translation>Tarvix Help</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>◀ 戻る</source>
        <translation>◀ Back</translation>
    </message>
    <message>
        <source>進む ▶</source>
        <translation>Forward ▶</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>検索する文字列</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>検索：</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>前へ</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>LineRunner</name>
    <message>
        <source>中止しています…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>計算中: %1 秒 (Escで中止)</source>
        <translation>Calculating: %1 s (Esc stops)</translation>
    </message>
    <message>
        <source>計算中: %1 / %2 行 (Escで中止)</source>
        <translation>Calculating: line %1 of %2 (Esc stops)</translation>
    </message>
    <message>
        <source> — 入力は計算が終わってから反映します</source>
        <translation> — typing takes effect when the calculation ends</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>元に戻す(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>コピー(&amp;C)	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>全て選択(&amp;A)	Ctrl+A</source>
        <translation>Select &amp;All	Ctrl+A</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)	Esc</source>
        <translation>&amp;Close	Esc</translation>
    </message>
    <message>
        <source>Tarvixの終了(&amp;X)</source>
        <translation>E&amp;xit Tarvix</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>フォント(&amp;F)...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>オプション(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目次(&amp;C)	F1</source>
        <translation>&amp;Contents	F1</translation>
    </message>
    <message>
        <source>Tarvixについて(&amp;A)...</source>
        <translation>&amp;About Tarvix...</translation>
    </message>
    <message>
        <source>呼び出しキーは既に使われています。「設定」-「オプション」で変更してください。</source>
        <translation>The hot key is already in use. Choose another one in Settings - Options.</translation>
    </message>
    <message>
        <source>指定された呼び出しキーは既に使われています。</source>
        <translation>The chosen hot key is already in use.</translation>
    </message>
    <message>
        <source>結果をコピー(&amp;R)	Ctrl+C</source>
        <translation>Copy &amp;Result	Ctrl+C</translation>
    </message>
    <message>
        <source>再計算(&amp;L)	F9</source>
        <translation>Reca&amp;lculate	F9</translation>
    </message>
    <message>
        <source>カーソル行から再計算(&amp;D)	Shift+F9</source>
        <translation>Recalculate &amp;Down from the Cursor	Shift+F9</translation>
    </message>
    <message>
        <source>式を入力し Enter で計算します。
例：1+2*3&#x3000;x = 2^0.5&#x3000;SQR(x)</source>
        <translation>Type an expression and press Enter to calculate it.
For example: 1+2*3   x = 2^0.5   SQR(x)</translation>
    </message>
    <message>
        <source>%1桁</source>
        <translation>%1 digits</translation>
    </message>
    <message>
        <source>設定を保存できません：%1</source>
        <translation>Cannot save the settings: %1</translation>
    </message>
    <message>
        <source>保存されていた呼び出しキーが正しくないため、既定の Ctrl+Alt+A に戻しました。「設定」-「オプション」で変更できます。</source>
        <translation>The stored hot key was not valid, so it is back to the default Ctrl+Alt+A. You can change it in Settings - Options.</translation>
    </message>
    <message>
        <source>新規(&amp;N)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>呼び出しキーの文字を打つキーがこのキーボードにありません。「設定」-「オプション」で変更してください。</source>
        <translation>No key on this keyboard types the hot key&apos;s letter. Choose another one in Settings - Options.</translation>
    </message>
    <message>
        <source>指定された呼び出しキーの文字を打つキーがこのキーボードにありません。</source>
        <translation>No key on this keyboard types the chosen hot key&apos;s letter.</translation>
    </message>
    <message>
        <source>やり直し(&amp;Y)	Ctrl+Y</source>
        <translation>Re&amp;do	Ctrl+Y</translation>
    </message>
    <message>
        <source>ログイン時の起動の設定を書き込めません：</source>
        <translation>Cannot write the start-at-login entry: </translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>拡大(&amp;I)	Ctrl++</source>
        <translation>Zoom &amp;In	Ctrl++</translation>
    </message>
    <message>
        <source>縮小(&amp;O)	Ctrl+-</source>
        <translation>Zoom &amp;Out	Ctrl+-</translation>
    </message>
    <message>
        <source>標準の大きさ(&amp;R)	Ctrl+0</source>
        <translation>&amp;Reset Zoom	Ctrl+0</translation>
    </message>
    <message>
        <source>状態行</source>
        <translation>Status line</translation>
    </message>
    <message>
        <source>計算の精度</source>
        <translation>Working precision</translation>
    </message>
    <message>
        <source>計算を中止します (Esc)</source>
        <translation>Stops the calculation (Esc)</translation>
    </message>
    <message>
        <source>変数の一覧(&amp;L)</source>
        <translation>Variables &amp;List</translation>
    </message>
</context>
<context>
    <name>NameCompleter</name>
    <message>
        <source>入力候補</source>
        <translation>Completions</translation>
    </message>
</context>
<context>
    <name>NamesPanel</name>
    <message>
        <source>変数</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>変数の一覧</source>
        <translation>List of variables</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>OptionDlg</name>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>精度</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>精度(&amp;P)：</source>
        <translation>&amp;Precision:</translation>
    </message>
    <message>
        <source>10進で</source>
        <translation>decimal</translation>
    </message>
    <message>
        <source>呼び出しキー（ホットキー）</source>
        <translation>Hot key</translation>
    </message>
    <message>
        <source>図形キー(&amp;G)：</source>
        <translation>&amp;Key:</translation>
    </message>
    <message>
        <source>ログイン時に起動する</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>言語(&amp;L)：</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>次回の起動から</source>
        <translation>from the next start</translation>
    </message>
    <message>
        <source>適用(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>デスクトップでの呼び出しキー：</source>
        <translation>Hot key on this desktop: </translation>
    </message>
    <message>
        <source>配色(&amp;C)：</source>
        <translation>&amp;Colours:</translation>
    </message>
    <message>
        <source>自動（デスクトップに合わせる）</source>
        <translation>Automatic (as the desktop)</translation>
    </message>
    <message>
        <source>ライト</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>ダーク</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>コンソールの内容と変数を次の起動に引き継ぐ(&amp;K)</source>
        <translation>&amp;Keep the console and the variables for the next start</translation>
    </message>
    <message>
        <source>変わった行に依存する行を自動で再計算する(&amp;R)</source>
        <translation>&amp;Recalculate the lines that depend on a changed line</translation>
    </message>
    <message>
        <source>コンソールモード：結果を置き換えず積み重ねる(&amp;M)</source>
        <translation>Console &amp;mode: results pile up instead of being replaced</translation>
    </message>
    <message>
        <source>桁（%1～%2）</source>
        <translation>digits (%1 to %2)</translation>
    </message>
    <message>
        <source>精度は%1～%2桁の範囲で指定してください。</source>
        <translation>The precision must be %1 to %2 digits.</translation>
    </message>
    <message>
        <source>Alt、Ctrl、Shift、Super のどれかを選んでください。</source>
        <translation>Check at least one of Alt, Ctrl, Shift and Super.</translation>
    </message>
    <message>
        <source>図形キーには A～Z の英字を入れてください。</source>
        <translation>The key must be a letter from A to Z.</translation>
    </message>
</context>
<context>
    <name>PortalHotKey</name>
    <message>
        <source>Tarvixのウィンドウを呼び出す</source>
        <translation>Bring up the Tarvix window</translation>
    </message>
</context>
<context>
    <name>SessionFile</name>
    <message>
        <source>フォルダ %1 を作れません：%2</source>
        <translation>cannot make the folder %1: %2</translation>
    </message>
</context>
<context>
    <name>SessionKeeper</name>
    <message>
        <source>ファイル：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>前回の作業内容は%1MBを超えるため読まずに，空で始めました</source>
        <translation>The last session is over %1 MB, so it was not read; starting empty</translation>
    </message>
    <message>
        <source>前回の作業内容を読めないため，空で始めました</source>
        <translation>The last session could not be read; starting empty</translation>
    </message>
    <message>
        <source>変数だけで%1MBを超えます</source>
        <translation>the variables alone take more than %1 MB</translation>
    </message>
    <message>
        <source>別のTarvixが作業内容を保存しているため，この画面の内容は保存しません</source>
        <translation>Another Tarvix keeps the work: this window&apos;s console is not saved</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>作業内容が%1MBを超えるため，古い行を%2行除いて保存しました</source>
        <translation>The work is over %1 MB: saved without its oldest %2 lines</translation>
    </message>
    <message>
        <source>作業内容を保存できません：%1</source>
        <translation>The work cannot be saved: %1</translation>
    </message>
    <message>
        <source>作業内容を %1 に残しました</source>
        <translation>the work was kept in %1</translation>
    </message>
    <message>
        <source>前回の終了時に保存できなかった作業内容を戻しました</source>
        <translation>Restored the work that could not be saved at the last exit</translation>
    </message>
    <message>
        <source>前回の最後の作業内容は保存できなかったため，それより前に保存した作業内容を戻しました</source>
        <translation>The last work could not be saved: restored the work saved before it</translation>
    </message>
    <message>
        <source>前回の作業内容の変数 %1 を戻せないため，空で始めました</source>
        <translation>The variable %1 of the last session cannot be restored: started empty</translation>
    </message>
</context>
<context>
    <name>builtin</name>
    <message>
        <source>絶対値</source>
        <translation>Absolute value</translation>
    </message>
    <message>
        <source>逆余弦 (0～π)</source>
        <translation>Inverse cosine (0 to π)</translation>
    </message>
    <message>
        <source>点 (x, y) の偏角 (−π～π)</source>
        <translation>Angle of the point (x, y) (−π to π)</translation>
    </message>
    <message>
        <source>逆正弦 (−π/2～π/2)</source>
        <translation>Inverse sine (−π/2 to π/2)</translation>
    </message>
    <message>
        <source>逆正接 (−π/2～π/2)</source>
        <translation>Inverse tangent (−π/2 to π/2)</translation>
    </message>
    <message>
        <source>x 以上の最小の整数</source>
        <translation>Smallest integer not below x</translation>
    </message>
    <message>
        <source>余弦</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>双曲線余弦</source>
        <translation>Hyperbolic cosine</translation>
    </message>
    <message>
        <source>余接 cos x/sin x</source>
        <translation>Cotangent cos x/sin x</translation>
    </message>
    <message>
        <source>余割 1/sin x</source>
        <translation>Cosecant 1/sin x</translation>
    </message>
    <message>
        <source>常に −1</source>
        <translation>Always −1</translation>
    </message>
    <message>
        <source>ラジアンを度に</source>
        <translation>Radians to degrees</translation>
    </message>
    <message>
        <source>x の大きさでの内部の最小の刻み</source>
        <translation>The smallest internal step at the size of x</translation>
    </message>
    <message>
        <source>e の x 乗</source>
        <translation>e to the power x</translation>
    </message>
    <message>
        <source>小数部 x − IP(x)</source>
        <translation>Fraction part x − IP(x)</translation>
    </message>
    <message>
        <source>x 以下の最大の整数</source>
        <translation>Largest integer not above x</translation>
    </message>
    <message>
        <source>整数部 (0 の方へ)</source>
        <translation>Integer part, towards 0</translation>
    </message>
    <message>
        <source>自然対数</source>
        <translation>Natural logarithm</translation>
    </message>
    <message>
        <source>常用対数</source>
        <translation>Common logarithm</translation>
    </message>
    <message>
        <source>2 を底とする対数</source>
        <translation>Logarithm to base 2</translation>
    </message>
    <message>
        <source>大きい方</source>
        <translation>The larger</translation>
    </message>
    <message>
        <source>double の最大値</source>
        <translation>The largest double</translation>
    </message>
    <message>
        <source>小さい方</source>
        <translation>The smaller</translation>
    </message>
    <message>
        <source>x − y×INT(x/y)、y の符号</source>
        <translation>x − y×INT(x/y), with the sign of y</translation>
    </message>
    <message>
        <source>円周率 π</source>
        <translation>π</translation>
    </message>
    <message>
        <source>度をラジアンに</source>
        <translation>Degrees to radians</translation>
    </message>
    <message>
        <source>x − y×IP(x/y)、x の符号</source>
        <translation>x − y×IP(x/y), with the sign of x</translation>
    </message>
    <message>
        <source>0 以上 1 未満の擬似乱数</source>
        <translation>Pseudo-random number from 0 up to below 1</translation>
    </message>
    <message>
        <source>小数 n 桁に四捨五入</source>
        <translation>x rounded to n decimals</translation>
    </message>
    <message>
        <source>正割 1/cos x</source>
        <translation>Secant 1/cos x</translation>
    </message>
    <message>
        <source>符号 (−1, 0, 1)</source>
        <translation>Sign (−1, 0, 1)</translation>
    </message>
    <message>
        <source>正弦</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>双曲線正弦</source>
        <translation>Hyperbolic sine</translation>
    </message>
    <message>
        <source>平方根</source>
        <translation>Square root</translation>
    </message>
    <message>
        <source>正接</source>
        <translation>Tangent</translation>
    </message>
    <message>
        <source>双曲線正接</source>
        <translation>Hyperbolic tangent</translation>
    </message>
    <message>
        <source>小数 n 桁で切り捨て (0 の方へ)</source>
        <translation>x cut to n decimals, towards 0</translation>
    </message>
    <message>
        <source>逆双曲線正弦</source>
        <translation>Inverse hyperbolic sine</translation>
    </message>
    <message>
        <source>逆双曲線余弦 (0 以上)</source>
        <translation>Inverse hyperbolic cosine (0 or more)</translation>
    </message>
    <message>
        <source>逆双曲線正接</source>
        <translation>Inverse hyperbolic tangent</translation>
    </message>
    <message>
        <source>実数の n 乗根</source>
        <translation>The real n-th root</translation>
    </message>
    <message>
        <source>√(x²+y²)</source>
        <translation>√(x²+y²)</translation>
    </message>
    <message>
        <source>ガンマ関数 Γ(x)</source>
        <translation>The gamma function Γ(x)</translation>
    </message>
    <message>
        <source>階乗 x!</source>
        <translation>Factorial x!</translation>
    </message>
    <message>
        <source>n 個から k 個を選ぶ組合せの数</source>
        <translation>Ways to choose k of n things</translation>
    </message>
    <message>
        <source>n 個から k 個を並べる順列の数</source>
        <translation>Ways to arrange k of n things</translation>
    </message>
    <message>
        <source>最大公約数</source>
        <translation>Greatest common divisor</translation>
    </message>
    <message>
        <source>最小公倍数</source>
        <translation>Least common multiple</translation>
    </message>
</context>
<context>
    <name>help</name>
    <message>
        <source>ヘルプ（HTML）ファイルが見つかりません。探した場所：
</source>
        <translation>The help (HTML) file was not found. Places looked at:
</translation>
    </message>
    <message>
        <source>ヘルプ (HTML) ファイルを開けません</source>
        <translation>Cannot open the help (HTML) file</translation>
    </message>
</context>
</TS>
