package com.game.vantabridge;

import java.util.ArrayList;
import java.util.List;

// Stand-in for the platform's ad helper, for the bridge's tests. It writes down every call,
// answers readiness from `ready`, throws from the method named in `throwFrom`, and plays a
// rewarded video's callbacks in the order `rewardScript` gives. showVideo calls back from a
// thread of its own, as a real ad network does.
public final class GameAdHelper {
    public static final List<String> calls = new ArrayList<>();
    public static boolean ready = true;
    public static String throwFrom = "";
    public static String rewardScript = "show,reward,close";
    public static GameAdHelper last;

    private final GameAdListener listener;

    public GameAdHelper(GameAdListener listener) {
        this.listener = listener;
        last = this;
    }

    private void note(String call) {
        calls.add(call);
        if (call.startsWith(throwFrom + "(") && !throwFrom.isEmpty())
            throw new IllegalStateException("no fill for " + throwFrom);
    }

    public boolean isRewardAdReady(String scenarioID) {
        note("isRewardAdReady(" + scenarioID + ")");
        return ready;
    }
    public boolean isInterAdReady() {
        note("isInterAdReady()");
        return ready;
    }
    public boolean isVideoAdReady() {
        note("isVideoAdReady()");
        return ready;
    }
    public void showReward(String param) {
        note("showReward(" + param + ")");
        for (String step : rewardScript.split(",")) {
            if (step.equals("load")) listener.onRewardedVideoAdLoaded(param);
            if (step.equals("show")) listener.onRewardedVideoAdShow(param);
            if (step.equals("reward")) listener.onReward(param);
            if (step.equals("close")) listener.onRewardedVideoAdClosed(param);
        }
    }
    public void showBanner(String param) {
        note("showBanner(" + param + ")");
        listener.onBannerAdShow(param);
    }
    public void hideBanner(String param) {
        note("hideBanner(" + param + ")");
    }
    public void showInter(String param) {
        note("showInter(" + param + ")");
        listener.onInterAdShow(param);
        listener.onInterAdClose(param);
    }
    public void showVideo(String param) throws InterruptedException {
        note("showVideo(" + param + ")");
        Thread network = new Thread(() -> {
            listener.onVideoAdShow(param);
            listener.onVideoAdClose(param);
        });
        network.start();
        network.join();
    }
    public void openPolicy() {
        note("openPolicy()");
    }
}
