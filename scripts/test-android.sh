#!/usr/bin/env bash
# Checks the Android project (android/) as far as this machine allows: no NDK,
# no android.jar and no SDL Java sources here, so neither the native nor the
# Java part is built (docs/ANDROID.md has the full build). Checked: the
# manifest and the resources compile and link with aapt2 against the platform
# resources (Debian's android-framework-res, API 29), with the package name,
# versions and SDK levels that app/build.gradle gives; aapt's badging shows the
# launcher and TV launcher activities and the OpenGL ES 3.0 requirement; the
# Java activity is the manifest's; and the package, aligned and signed with a
# throwaway key made here, verifies with apksigner.
# Called by scripts/test.sh; runs on its own too (after install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

app=android/app
framework=/usr/share/android-framework-res/framework-res.apk
out=build-android
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)  # the signing key lives only here
trap 'rm -rf "$work"' EXIT

fail() {
  echo "test-android: $*" >&2
  exit 1
}
gradle_value() {  # the value of a "key 'value'" or "key value" line of app/build.gradle
  sed -n -E "s/^[[:space:]]*$1[[:space:]]+'?([^' ]+)'?[[:space:]]*$/\\1/p" "$app/build.gradle" | head -n 1
}
package=$(gradle_value applicationId)
min_sdk=$(gradle_value minSdk)
version_code=$(gradle_value versionCode)
version_name=$(gradle_value versionName)
[ -n "$package" ] && [ -n "$min_sdk" ] && [ -n "$version_code" ] && [ -n "$version_name" ] ||
  fail "$app/build.gradle lacks applicationId, minSdk, versionCode or versionName"

# Gradle's manifest merger writes the package name into the manifest; so does this.
grep -q '<manifest ' "$app/src/main/AndroidManifest.xml" || fail "no <manifest> element"
sed "0,/<manifest /s//<manifest package=\"$package\" /" "$app/src/main/AndroidManifest.xml" >"$out/AndroidManifest.xml"

aapt2 compile --dir "$app/src/main/res" -o "$out/resources.zip"
# The API 29 resources are what this machine has; the attributes used must exist there.
aapt2 link -I "$framework" --manifest "$out/AndroidManifest.xml" \
  --min-sdk-version "$min_sdk" --target-sdk-version 29 \
  --version-code "$version_code" --version-name "$version_name" \
  -o "$out/zalvora-unaligned.apk" "$out/resources.zip"

aapt dump badging "$out/zalvora-unaligned.apk" | sed "s/^[[:space:]]*//" >"$out/badging.txt"
activity="$package.ZalvoraActivity"
expect() {
  grep -q -F -x -- "$1" "$out/badging.txt" || { cat "$out/badging.txt" >&2; fail "the badging has no line $1"; }
}
expect "launchable-activity: name='$activity'  label='Zalvora' icon=''"
expect "leanback-launchable-activity: name='$activity'  label='Zalvora' icon='' banner=''"
expect "uses-gl-es: '0x30000'"
expect "sdkVersion:'$min_sdk'"
expect "uses-feature-not-required: name='android.hardware.touchscreen'"
expect "uses-feature-not-required: name='android.hardware.gamepad'"
expect "uses-feature-not-required: name='android.software.leanback'"
grep -q "^application: label='Zalvora' icon='res/drawable/ic_launcher.xml' banner='res/drawable/banner.xml'" "$out/badging.txt" ||
  fail "the application has no label, icon or banner"
aapt dump xmltree "$out/zalvora-unaligned.apk" AndroidManifest.xml >"$out/manifest-tree.txt"
grep -q 'android:screenOrientation(0x0101001e)=(type 0x10)0x6' "$out/manifest-tree.txt" ||
  fail "the activity is not locked to landscape (sensorLandscape)"

# The activity class the manifest names is the one the Java source declares,
# a subclass of SDL's activity that loads libmain.so.
java="$app/src/main/java/${package//.//}/ZalvoraActivity.java"
[ -f "$java" ] || fail "no $java for $activity"
grep -q "^package $package;" "$java" || fail "$java is not in package $package"
grep -q 'class ZalvoraActivity extends SDLActivity' "$java" || fail "ZalvoraActivity does not extend SDLActivity"
grep -q '"main"' "$java" || fail "ZalvoraActivity does not load libmain.so"

zipalign -f -p 4 "$out/zalvora-unaligned.apk" "$out/zalvora-aligned.apk"
keytool -genkeypair -noprompt -keystore "$work/test.jks" -storepass zalvora-test -keypass zalvora-test \
  -alias test -keyalg RSA -keysize 2048 -validity 2 -dname "CN=Zalvora test key" >/dev/null 2>&1 ||
  fail "keytool could not make a test key"
apksigner sign --ks "$work/test.jks" --ks-pass pass:zalvora-test --ks-key-alias test \
  --min-sdk-version "$min_sdk" --out "$out/zalvora.apk" "$out/zalvora-aligned.apk"
zipalign -c -p 4 "$out/zalvora.apk" || fail "the signed package is not aligned"
apksigner verify --min-sdk-version "$min_sdk" --verbose "$out/zalvora.apk" >"$out/verify.txt" ||
  { cat "$out/verify.txt" >&2; fail "apksigner does not verify the package"; }
grep -q '^Verified using v2 scheme (APK Signature Scheme v2): true' "$out/verify.txt" ||
  { cat "$out/verify.txt" >&2; fail "the package is not signed with scheme v2"; }
echo "test-android: manifest, resources, badging and signed package checked ($out/zalvora.apk)"
